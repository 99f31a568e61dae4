#include "holdings/depository/MFFileImp.h"

#include <QFileInfo>
#include <QStyle>

#include "common/refusal.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/depository/sheet_import.h"
#include "platform/ui/messages.h"
#include "ui_MFFileImp.h"

MFFileImp::MFFileImp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::MFFileImp>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command1, QStyle::SP_DirOpenIcon);
    Controls c;
    c.file = ui_->Text1;
    c.browse = ui_->Command1;
    c.fileFilter = QStringLiteral("Excel Files (*.xls);;All files (*.*)");
    c.import = ui_->Command2;
    c.exit = ui_->Command3;
    bindImport(c);
    kit::enterMovesNext(this);
    kit::guarded(this, [] { depository::ensurePayoutTable(); });
}

MFFileImp::~MFFileImp() = default;

void MFFileImp::open(QWidget* parent) { kit::open<MFFileImp>(parent, kit::modal); }

void MFFileImp::runImport(const std::function<void(qint64)>&) {
    const QString path = ui_->Text1->text().trimmed();
    if (path.isEmpty()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("File is Missing"), ui::Icon::Information, ui_->Text1);
    if (!QFileInfo(path).isFile())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("File Does not Exist"), ui::Icon::Information, ui_->Text1);
    const int n = depository::excelimport(path, ui_->Option2->isChecked() ? QStringLiteral("MF") : QStringLiteral("PAYOUT"));
    // The box keeps the last count when a sheet has no data rows.
    if (n > 0) ui_->Text2->setText(QString::number(n));
    ui::message(this, QString(), QStringLiteral("File Successfully Imported"), ui::Icon::None);
}
