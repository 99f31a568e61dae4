#include "holdings/depository/FrmTransactionFile_CDSL.h"

#include <QStyle>

#include "common/refusal.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/depository/dpc9_import.h"
#include "platform/ui/messages.h"
#include "ui_FrmTransactionFile_CDSL.h"

FrmTransactionFile_CDSL::FrmTransactionFile_CDSL(QWidget* parent)
    : kit::ImportWindow(parent), ui_(std::make_unique<Ui::FrmTransactionFile_CDSL>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->CmdOpenFile, QStyle::SP_DirOpenIcon);
    Controls c;
    c.file = ui_->TxtFileName;
    c.browse = ui_->CmdOpenFile;
    c.fileFilter = QStringLiteral("Transaction File (*dpc9*.*);;All Files (*.*)");
    c.date = ui_->Text1;
    c.records = ui_->LBLNOR;
    c.import = ui_->CmdImport;
    c.exit = ui_->CmdExit;
    bindImport(c);
    // The file date box is kept hidden; only the DPC9 layout is read.
    kit::checkDateOnLeave(ui_->TxtDate);
    kit::enterMovesNext(this);
    kit::guarded(this, [] { depository::ensureDpc9Tables(); });
}

FrmTransactionFile_CDSL::~FrmTransactionFile_CDSL() = default;

void FrmTransactionFile_CDSL::open(QWidget* parent) { kit::open<FrmTransactionFile_CDSL>(parent, kit::modal); }

void FrmTransactionFile_CDSL::runImport(const std::function<void(qint64)>& progress) {
    // F9 imports without leaving the box: its typed digits are rewritten as leaving it would.
    common::setdateformat(ui_->Text1);
    QDate holdingDate;
    if (!common::readDateText(ui_->Text1->text(), &holdingDate))
        throw common::Refusal(QString(), QStringLiteral("Invalid or blank date."), ui::Icon::None, ui_->Text1);
    for (QLineEdit* box : {ui_->LBLNOR, ui_->LblHoldingRecord, ui_->Label5, ui_->Label7}) box->setText(QStringLiteral("0"));
    const auto r = depository::importDpc9(ui_->TxtFileName->text().trimmed(), holdingDate, ui_->Check2->isChecked(), progress);
    ui_->LBLNOR->setText(QString::number(r.transactions));
    ui_->LblHoldingRecord->setText(QString::number(r.holdings));
    ui::message(this, QString(), QStringLiteral("DPC9 File Imported Successfully."), ui::Icon::None);
}
