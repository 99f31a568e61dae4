/*
 * Edits the three branch export texts, loaded once when the window is built. Command1_Click checks
 * the boxes, then hands the save both the loaded and the present texts, and closes the window if
 * that went through. Positions 0 to 2 of the values stand for Text1 to Text3 in loading and in
 * shown() alike, so the two must change together.
 */
#include "params/brexpparam.h"

#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"
#include "ui_brexpparam.h"

brexpparam::brexpparam(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::brexpparam>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command1, QStyle::SP_DialogSaveButton);
    kit::pictureButton(ui_->Command2, QStyle::SP_DialogCloseButton);
    ui_->Command1->setAutoDefault(false);
    ui_->Command2->setAutoDefault(false);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3}) kit::selectAllOnFocus(box);
    connect(ui_->Command1, &QPushButton::clicked, this, &brexpparam::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    kit::runAction(this, [this] {
        loaded_ = params::LoadBranchExport();
        ui_->Text1->setText(loaded_.value(0));
        ui_->Text2->setText(loaded_.value(1));
        ui_->Text3->setText(loaded_.value(2));
    });
}

brexpparam::~brexpparam() = default;

params::Values brexpparam::shown() const { return {ui_->Text1->text(), ui_->Text2->text(), ui_->Text3->text()}; }

void brexpparam::Command1_Click() {
    const params::Values now = shown();
    if (const auto problem = params::CheckBranchExport(now)) {
        ui::message(this, QStringLiteral("Validate"), problem->text, ui::Icon::Warning);
        return;
    }
    const bool saved = kit::runAction(this, [&] {
        params::SaveBranchExport(loaded_, now);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Data Successfully Saved"));
    });
    // After a failed save the window stays open with the typed texts; loaded_ needs no refresh
    // because success closes it.
    if (saved) accept();
}
