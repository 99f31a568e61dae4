/*
 * Lets the user choose a day and a file and hands both to BfPositionExport, which reports its
 * record count back into the window. The menu item, its F7 key and the button all lead to Export.
 * Export works from the boxes alone, so the date and the file name must be in them before it runs.
 */
#include "trades/import/PositionExport.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/import/trade_exports.h"
#include "ui_PositionExport.h"

PositionExport::PositionExport(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PositionExport>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { Export(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdExport, &QPushButton::clicked, this, &PositionExport::Export);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString f = ui::saveFileName(this, QStringLiteral("Save to File"), ui_->txtFile->text(),
                                           QStringLiteral("Text Files(*.txt);;All Files (*)"));
        // A cancelled dialog gives an empty name, and the name already in the box stays.
        if (!f.isEmpty()) ui_->txtFile->setText(f);
    });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtDateFrom);
    kit::guarded(this, [this] { ui_->txtDateFrom->setToday(); });
}

PositionExport::~PositionExport() = default;

PositionExport* PositionExport::open(QWidget* parent) { return kit::open<PositionExport>(parent, kit::mdiChild); }

void PositionExport::Export() {
    kit::runAction(this, [this] {
        // The success message follows this call in the same lambda, so an exception from the
        // export skips it.
        trades::BfPositionExport(common::session().Con1, common::session().user, ui_->txtDateFrom->text(), ui_->txtFile->text().trimmed(),
                                 [this](qint64 n) { ui_->txtRecords->setText(QString::number(n)); });
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Financial Exported Successfully"), ui::Icon::Information);
    });
}
