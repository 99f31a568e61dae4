#include "masters/contracts/imports/contimp.h"

#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text_helpers.h"
#include "masters/contracts/imports/contract_imports.h"
#include "masters/contracts/imports/import_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_contimp.h"

using namespace contracts;

contimp::contimp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::contimp>()) {
    ui_->setupUi(this);
    auto* bar = new QMenuBar(this);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    QAction* import = options->addAction(QStringLiteral("Import"));
    import->setShortcut(QKeySequence(Qt::Key_F9));
    import->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* exit = options->addAction(QStringLiteral("Exit"));
    layout()->setMenuBar(bar);
    addAction(import);
    connect(import, &QAction::triggered, this, [this] {
        if (isEnabled()) Import();
    });
    connect(exit, &QAction::triggered, this, [this] { close(); });

    ui_->txtDate->setText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    ui_->txtDate->installEventFilter(this);
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->cboExchange);
    ui_->cboExchange->addItem(QStringLiteral("NFO"));
    ui_->cboExchange->setCurrentText(common::session().exchange);

    connect(ui_->cmdBrowse, &QToolButton::clicked, this, [this] {
        const QString f = ui::openFileName(this, QString(), QString(),
                                           QStringLiteral("Comma Files (*.csv);;Text files (*.txt);;All files (*.*)"));
        if (!f.isEmpty()) ui_->txtFile->setText(f);
    });
    connect(ui_->cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { close(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
}

contimp::~contimp() = default;

void contimp::open(QMdiArea* area) { showImportWindow(area, new contimp); }

bool contimp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->txtDate && event->type() == QEvent::FocusOut) common::CheckDateBox(ui_->txtDate);
    return QWidget::eventFilter(watched, event);
}

void contimp::Import() {
    setEnabled(false);
    {
        ui::WaitCursor wait;
        ImportProgress progress(this, ui_->txtRecords);
        ImportContext ctx = sessionContext(this);
        ctx.progress = progress.callback();
        ContractImportRequest r;
        r.exchange = ui_->cboExchange->currentText();
        r.usingLoader = ui_->chkLoader->isChecked();
        r.date = ui_->txtDate->text();
        r.fileName = ui_->txtFile->text();
        try {
            runContractImport(ctx, r);
        } catch (const std::exception& e) {
            common::ShowDbError(e, this);
        }
    }
    setEnabled(true);
}
