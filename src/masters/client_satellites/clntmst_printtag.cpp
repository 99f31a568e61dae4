/*
 * Shows the print flags of one client as check boxes and saves them back. The client code set
 * before loading is used again for saving, so it must stay unchanged while the window is open.
 * Loading and saving go through the same two box arrays, which tie each box to its flag index.
 */
#include "masters/client_satellites/clntmst_printtag.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "masters/client_satellites/client_flags.h"
#include "ui_clntmst_printtag.h"

using namespace satellites;

clntmst_printtag::clntmst_printtag(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::clntmst_printtag>()) {
    ui_->setupUi(this);
    kit::keyClicks(this, Qt::Key_F9, ui_->Command1);
    kit::escapeClicks(this, ui_->Command2);
    connect(ui_->Command1, &QPushButton::clicked, this, &clntmst_printtag::save);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

clntmst_printtag::~clntmst_printtag() = default;

void clntmst_printtag::openFor(QWidget* parent, const QString& code) {
    clntmst_printtag d(parent);
    d.v_clientcode = code;
    // The code must be set before this call, which reads it to find the flags.
    d.SHOWDATA();
    d.exec();
}

std::array<QCheckBox*, 6> clntmst_printtag::capitalBoxes() const {
    // The order is that of the flag indexes, not of the box numbers: Check4 belongs to index 5 and
    // Check5 to index 3.
    return {ui_->Check1, ui_->Check2, ui_->Check3, ui_->Check5, ui_->Check6, ui_->Check4};
}

std::array<QCheckBox*, 9> clntmst_printtag::foBoxes() const {
    return {ui_->Check8, ui_->Check9, ui_->Check10, ui_->Check11, ui_->Check12, ui_->Check13, ui_->Check14, ui_->Check15, ui_->Check16};
}

void clntmst_printtag::SHOWDATA() {
    kit::guarded(this, [this] {
        const auto flags = readPrintFlags(v_clientcode);
        if (!flags) return;
        for (size_t i = 0; i < 6; ++i) capitalBoxes()[i]->setChecked(flags->capital[i]);
        for (size_t i = 0; i < 9; ++i) foBoxes()[i]->setChecked(flags->fo[i]);
        ui_->Check7->setChecked(flags->deposit);
        ui_->Check17->setChecked(flags->bonus);
    });
}

void clntmst_printtag::save() {
    const bool saved = kit::runAction(this, [this] {
        PrintFlags f;
        for (size_t i = 0; i < 6; ++i) f.capital[i] = capitalBoxes()[i]->isChecked();
        for (size_t i = 0; i < 9; ++i) f.fo[i] = foBoxes()[i]->isChecked();
        f.deposit = ui_->Check7->isChecked();
        f.bonus = ui_->Check17->isChecked();
        savePrintFlags(v_clientcode, f);
    });
    // The window closes only after a successful save; otherwise it stays open with the ticks as
    // set.
    if (saved) accept();
}

void clntmst_printtag::done(int result) {
    // Accepting and rejecting both end here, so the code is cleared either way, after save has
    // used it.
    v_clientcode.clear();
    QDialog::done(result);
}
