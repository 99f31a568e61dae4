/*
 * Passes the path in the window's box to writeMtmFile and shows the count it reports while
 * running. The success message depends on runAction returning true.
 */
#include "exports/outside/Tessal_MTM_EXP.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/open.h"
#include "exports/outside/outside_window.h"
#include "exports/outside/tessal_files.h"
#include "ui_Tessal_MTM_EXP.h"

Tessal_MTM_EXP::Tessal_MTM_EXP(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Tessal_MTM_EXP>()) {
    ui_->setupUi(this);
    outside::saveFileButton(ui_->Command3, ui_->Text2);
    outside::wireExportWindow(this, ui_->Command1, ui_->Command2, {});
    connect(ui_->Command1, &QPushButton::clicked, this, &Tessal_MTM_EXP::Export);
}

Tessal_MTM_EXP::~Tessal_MTM_EXP() = default;

Tessal_MTM_EXP* Tessal_MTM_EXP::open(QWidget* parent) { return kit::open<Tessal_MTM_EXP>(parent, kit::mdiChild); }

void Tessal_MTM_EXP::Export() {
    const common::Session& s = common::session();
    if (kit::runAction(this, [&] {
            // The path is read when the export runs, so a later choice or edit in the box counts.
            // Text1 is updated only through this callback and keeps the last count afterwards.
            outside::writeMtmFile(s.Con1, s.user, ui_->Text2->text(), [this](qint64 n) { ui_->Text1->setText(QString::number(n)); });
        }))
        outside::exported(this, QStringLiteral("Financial Exported Successfully"));
}
