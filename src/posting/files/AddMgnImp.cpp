/*
 * Hands the picked date, file name and delete box to importAdditionalMargin and reports how it
 * ended. The base window gets the controls through bindImport, and runImport does the work for
 * both importing and deleting.
 */
#include "posting/files/AddMgnImp.h"

#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/files/commodity_files.h"
#include "platform/ui/messages.h"
#include "ui_AddMgnImp.h"

using namespace posting;

AddMgnImp::AddMgnImp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::AddMgnImp>()) {
    ui_->setupUi(this);
    kit::guarded(this, [this] { ui_->DTP1->setDate(kit::today()); });
    Controls c;
    c.file = ui_->TxtFileName;
    c.browse = ui_->CmdOpenFile;
    c.fileFilter = QStringLiteral("CSV Files (*.csv)");
    c.import = ui_->CmdImport;
    c.exit = ui_->CmdExit;
    bindImport(c);
    // Enter in the file box goes to Import.
    connect(ui_->TxtFileName, &QLineEdit::returnPressed, this, [this] { ui_->CmdImport->setFocus(); });
}

AddMgnImp::~AddMgnImp() = default;

AddMgnImp* AddMgnImp::open(QWidget* parent) { return kit::open<AddMgnImp>(parent, kit::modeless); }

void AddMgnImp::runImport(const std::function<void(qint64)>& progress) {
    // Cleared before the work starts, so that a refused import does not leave the count of an
    // earlier one on show.
    ui_->Label4->setText(QStringLiteral("0"));
    const bool deleting = ui_->Check1->isChecked();
    const qint64 n = importAdditionalMargin(sessionContext(progress), {ui_->DTP1->date(), ui_->TxtFileName->text(), deleting});
    // When deleting, the returned number counts removed rows, not imported ones, so it is not
    // shown.
    if (deleting) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Import for this Date is Cancelled"));
        return;
    }
    ui_->Label4->setText(QString::number(n));
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Additional Margin File Imported Successfully!"));
}
