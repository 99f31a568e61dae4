#include "holdings/depository/FrmTransactionFile.h"

#include <QAction>
#include <QStyle>

#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/depository/flt_import.h"
#include "platform/ui/messages.h"
#include "ui_FrmTransactionFile.h"

FrmTransactionFile::FrmTransactionFile(QWidget* parent)
    : kit::ImportWindow(parent), ui_(std::make_unique<Ui::FrmTransactionFile>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->CmdOpenFile, QStyle::SP_DirOpenIcon);
    Controls c;
    c.file = ui_->TxtFileName;
    c.browse = ui_->CmdOpenFile;
    c.fileFilter = QStringLiteral("Text Files(*.txt);;All Files(*.*)");
    c.import = ui_->CmdImport;
    c.exit = ui_->CmdExit;
    bindImport(c);
    // No window keeps the skip list, so its item stays off.
    kit::addBarItem(this, QStringLiteral("mnuSkip"), QStringLiteral("Skip DPID/ClientID"), [] {})->setEnabled(false);
    kit::enterMovesNext(this);
}

FrmTransactionFile::~FrmTransactionFile() = default;

void FrmTransactionFile::open(QWidget* parent) { kit::open<FrmTransactionFile>(parent, kit::modeless); }

void FrmTransactionFile::runImport(const std::function<void(qint64)>& progress) {
    depository::FltOptions o;
    o.path = ui_->TxtFileName->text().trimmed();
    o.pool = ui_->Option1->isChecked();
    o.settlementUpdate = ui_->Check1->isChecked();
    o.ignoreNsccl = ui_->Check2->isChecked();
    o.fileBox = ui_->TxtFileName;
    const auto r = depository::importFlt(o, progress);
    ui_->Text2->setText(QString::number(r.imported));
    ui_->Text3->setText(QString::number(r.alreadyImported));
    ui::message(this, QStringLiteral("Message"), QStringLiteral("File Successfully Imported"), ui::Icon::Information);
    if (!r.unmapped.isEmpty())
        ui::message(this, QStringLiteral("Message"),
                    QStringLiteral("More than one enabled client has these counter accounts; their rows have no client code "
                                   "(set it in \"Edit/View Credits\"):\n%1")
                        .arg(r.unmapped.join(QLatin1Char('\n'))),
                    ui::Icon::Information);
}
