/*
 * Runs the daily margin import from a window: the constructor hands the form's controls to the
 * ImportWindow base, and runImport passes the chosen file to importDailyMargin and shows its
 * count.
 */
#include "posting/files/margimp.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/files/commodity_files.h"
#include "platform/ui/messages.h"
#include "ui_margimp.h"

using namespace posting;

margimp::margimp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::margimp>()) {
    // Must come first, as it creates the widgets whose pointers go into Controls below.
    ui_->setupUi(this);
    Controls c;
    c.file = ui_->Text1;
    c.browse = ui_->Command3;
    c.fileFilter = QStringLiteral("Comma Separated Files (*.TXT *.txt);;All Files (*.*)");
    c.records = ui_->Text2;
    c.import = ui_->Command1;
    c.exit = ui_->Command2;
    bindImport(c);
    kit::enterMovesNext(this);
    kit::guarded(this, [] { ensureDailyMarginTable(sessionContext()); });
}

margimp::~margimp() = default;

margimp* margimp::open(QWidget* parent) { return kit::open<margimp>(parent, kit::modeless); }

void margimp::runImport(const std::function<void(qint64)>& progress) {
    // An empty file box ends the run quietly, with no import and no message.
    if (ui_->Text1->text().trimmed().isEmpty()) return;
    const qint64 n = importDailyMargin(sessionContext(progress), {ui_->Text1->text(), ui_->Check1->isChecked(), ui_->Text1});
    ui_->Text2->setText(QString::number(n));
    ui::message(this, QStringLiteral("Information"), QStringLiteral("File Imported Successfully"));
}
