#include "masters/contracts/imports/bhavcopyclosprice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text_helpers.h"
#include "masters/contracts/imports/import_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "schema/installer/ddl.h"
#include "ui_bhavcopyclosprice.h"

using namespace contracts;

namespace {
const QString kFilter = QStringLiteral("Comma Files (*.csv);;Text files (*.txt);;All files (*.*)");
}

bhavcopyclosprice::bhavcopyclosprice(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::bhavcopyclosprice>()) {
    ui_->setupUi(this);
    ui_->cboFileType->addItems(priceFileTypeCaptions());
    ui_->txtTradeDate->setText(common::GetServerDateText());
    ui_->txtTradeDate->installEventFilter(this);
    SetImpPath();

    // BFO and MFO are offered too, so that their bhavcopies can be imported from here.
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->cboExchange);
    ui_->cboExchange->addItems({QStringLiteral("NFO"), QStringLiteral("BFO"), QStringLiteral("MFO")});
    connect(ui_->cboExchange, &QComboBox::currentTextChanged, this, [this] { exchangeChosen(); });
    const int at = ui_->cboExchange->findText(common::session().exchange);
    ui_->cboExchange->setCurrentIndex(at >= 0 ? at : ui_->cboExchange->findText(QStringLiteral("NFO")));
    exchangeChosen();

    // The two columns of the day's prices that only the contract-file import fills.
    try {
        schema::Ddl ddl(common::session().Con1, common::session().user);
        ddl.ensureColumn(QStringLiteral("FODAILYPRICE"), QStringLiteral("RATE_OPTION"), QStringLiteral("numeric(14,4)"));
        ddl.ensureColumn(QStringLiteral("FODAILYPRICE"), QStringLiteral("SLBSETTNO"), QStringLiteral("varchar(6)"));
    } catch (const std::exception& e) {
        common::ShowDbError(e, this);
    }

    connect(ui_->chkDelete, &QCheckBox::toggled, this, [this](bool on) {
        ui_->lblRecords->setText(on ? QStringLiteral("Rec. Deleted") : QStringLiteral("Rec. Imported"));
    });
    connect(ui_->cmdBrowse, &QToolButton::clicked, this, [this] {
        const QString f = ui::openFileName(this, QString(), QString(), kFilter);
        if (!f.isEmpty()) ui_->txtFileName->setText(f);
    });
    connect(ui_->cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { close(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f9, &QShortcut::activated, this, [this] {
        if (isEnabled()) Import();
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
}

bhavcopyclosprice::~bhavcopyclosprice() = default;

void bhavcopyclosprice::open(QMdiArea* area) { showImportWindow(area, new bhavcopyclosprice); }

void bhavcopyclosprice::SetImpPath() {
    if (priceFileTypeOf(ui_->cboFileType->currentText()) != PriceFileType::CnFo) return;
    ui_->txtFileName->setText(defaultContractFileName(common::GetFoFolder(), ui_->txtTradeDate->text()));
}

void bhavcopyclosprice::exchangeChosen() {
    const QString e = ui_->cboExchange->currentText();
    if (e == QLatin1String("SLB"))
        ui_->cboFileType->setCurrentIndex(static_cast<int>(priceFileTypeCaptions().indexOf(QStringLiteral("SLBM_BC (SLB Mkt)"))));
    ui_->chkExpiryBse->setEnabled(e == QLatin1String("BFO"));
    ui_->chkExpiryRate2->setEnabled(e == QLatin1String("BFO"));
    ui_->chkExpiryMfo->setEnabled(e == QLatin1String("MFO"));
    ui_->chkLtp->setEnabled(e != QLatin1String("BFO") && e != QLatin1String("MFO"));
}

bool bhavcopyclosprice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->txtTradeDate && event->type() == QEvent::FocusOut) {
        common::CheckDateBox(ui_->txtTradeDate);
        SetImpPath();
    }
    return QWidget::eventFilter(watched, event);
}

void bhavcopyclosprice::closeEvent(QCloseEvent* event) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QWidget::closeEvent(event);
}

PriceImportRequest bhavcopyclosprice::request() const {
    PriceImportRequest r;
    r.tradeDate = ui_->txtTradeDate->text();
    r.fileName = ui_->txtFileName->text();
    r.exchange = ui_->cboExchange->currentText();
    r.expiryDayBse = ui_->chkExpiryBse->isEnabled() && ui_->chkExpiryBse->isChecked();
    r.expiryRate2 = ui_->chkExpiryRate2->isEnabled() && ui_->chkExpiryRate2->isChecked();
    r.expiryRateMfo = ui_->chkExpiryMfo->isEnabled() && ui_->chkExpiryMfo->isChecked();
    r.fileType = priceFileTypeOf(ui_->cboFileType->currentText());
    r.usingLoader = ui_->chkLoader->isChecked();
    r.deleteForTheDay = ui_->chkDelete->isChecked();
    r.ltpRates = ui_->chkLtp->isEnabled() && ui_->chkLtp->isChecked();
    return r;
}

void bhavcopyclosprice::Import() {
    setEnabled(false);
    ui_->txtRecords->clear();
    {
        ui::WaitCursor wait;
        ImportProgress progress(this, ui_->txtRecords);
        ImportContext ctx = sessionContext(this);
        ctx.progress = progress.callback();
        try {
            runClosingPriceImport(ctx, request());
        } catch (const std::exception& e) {
            common::ShowDbError(e, this);
        }
    }
    setEnabled(true);
}
