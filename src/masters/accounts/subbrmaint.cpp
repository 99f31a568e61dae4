/*
 * Edits one sub-branch record, identified by the branch code in Text1 and the sub-branch code in
 * Text10. Leaving either code box, or picking a sub-branch, loads the stored record through
 * showbrdata(); Save() and Delete() send the boxes to the accounts functions and then empty the
 * form through Refresh(). The widgets themselves hold the record between these steps, so whatever
 * they show at the moment of a click is what gets stored or deleted.
 */
#include "masters/accounts/subbrmaint.h"

#include <QRegularExpressionValidator>
#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/accounts/BRHELP.h"
#include "masters/accounts/sub_branches.h"
#include "masters/accounts/subbranchhelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_subbrmaint.h"

namespace {
// Letters become small as they are typed.
class Small : public QValidator {
public:
    using QValidator::QValidator;
    // The text is rewritten in place and accepted whatever it is, so this changes case but refuses
    // nothing: "Ab@X" becomes "ab@x".
    State validate(QString& input, int&) const override {
        input = input.toLower();
        return Acceptable;
    }
};
}  // namespace

subbrmaint::subbrmaint(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::subbrmaint>()) {
    ui_->setupUi(this);
    for (QLineEdit* e : {ui_->Text1, ui_->Text10, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8})
        ui::typeCapitals(e);
    // The box is also the validator's parent and so deletes it. Text9 is left out of the capitals
    // loop above, which would work against the small letters.
    ui_->Text9->setValidator(new Small(ui_->Text9));
    ui_->Combo1->setInsertPolicy(QComboBox::NoInsert);
    ui_->Combo1->setCurrentText(QStringLiteral("N"));
    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command2, QStyle::SP_DialogSaveButton);
    kit::pictureButton(ui_->Command3, QStyle::SP_TrashIcon);
    kit::pictureButton(ui_->Command4, QStyle::SP_BrowserReload);
    kit::pictureButton(ui_->Command5, QStyle::SP_DialogCloseButton);
    connect(ui_->Command1, &QToolButton::clicked, this, &subbrmaint::chooseBranch);
    connect(ui_->Command6, &QToolButton::clicked, this, &subbrmaint::chooseSubBranch);
    connect(ui_->Command2, &QToolButton::clicked, this, &subbrmaint::Save);
    connect(ui_->Command3, &QToolButton::clicked, this, &subbrmaint::Delete);
    connect(ui_->Command4, &QToolButton::clicked, this, &subbrmaint::Refresh);
    connect(ui_->Command5, &QToolButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
    // Runs with the branch code alone, so Text10 may still be empty when showbrdata() does its
    // lookup.
    kit::onFocusOut(ui_->Text1, [this] {
        if (!ui_->Text1->text().isEmpty()) showbrdata();
    });
    kit::onFocusOut(ui_->Text10, [this] {
        if (!ui_->Text1->text().isEmpty() && !ui_->Text10->text().isEmpty()) showbrdata();
    });
    // Enter goes from field to field; the picture buttons come after the fields.
    const QList<QWidget*> order{ui_->Text1, ui_->Text10, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7,
                                ui_->Text8, ui_->Text9, ui_->Text11, ui_->Combo1, ui_->Command2, ui_->Command3, ui_->Command4,
                                ui_->Command5, ui_->Command1, ui_->Command6};
    // Each call links one neighbouring pair, so the loop starts at 1: the 18 widgets make 17
    // links. The order has to be in place for Enter to follow it.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order.at(i - 1), order.at(i));
    kit::enterMovesNext(this);
}

subbrmaint::~subbrmaint() = default;

subbrmaint* subbrmaint::open(QWidget* parent) { return kit::open<subbrmaint>(parent, kit::modeless); }

void subbrmaint::showbrdata() {
    kit::guarded(this, [this] {
        const auto s = accounts::showbrdata(ui_->Text1->text(), ui_->Text10->text());
        // With no stored record the boxes keep what they hold, so details already typed for a new
        // sub-branch are not wiped when a code box is left.
        if (!s) return;
        ui_->Text2->setText(s->name);
        ui_->Text3->setText(s->manager);
        ui_->Text4->setText(s->add1);
        ui_->Text5->setText(s->add2);
        ui_->Text6->setText(s->add3);
        ui_->Text7->setText(s->add4);
        ui_->Text8->setText(s->phones);
        ui_->Text9->setText(s->mail);
        ui_->Combo1->setCurrentText(s->active);
    });
}

// Clears everything but the branch code in Text1; Refresh() adds that. Combo1 goes back to "N",
// the same start value as in the constructor.
void subbrmaint::ref() {
    for (QLineEdit* e : {ui_->Text10, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text11})
        e->clear();
    ui_->Combo1->setCurrentText(QStringLiteral("N"));
}

void subbrmaint::Refresh() {
    ref();
    ui_->Text1->clear();
    ui_->Text1->setFocus();
}

void subbrmaint::Save() {
    // The members are filled by position, so this order has to follow the declaration of
    // accounts::SubBranch. Text11 is not part of the record and goes to saveSubBranch() as a
    // separate argument.
    accounts::SubBranch s{ui_->Text1->text(), ui_->Text10->text(), ui_->Text2->text(), ui_->Text3->text(), ui_->Text4->text(),
                          ui_->Text5->text(), ui_->Text6->text(), ui_->Text7->text(), ui_->Text8->text(), ui_->Text9->text(),
                          ui_->Combo1->currentText()};
    accounts::SubBranchSaved saved = accounts::SubBranchSaved::Nothing;
    // When the action fails, the form stays filled so that the entry can be corrected and saved
    // again.
    if (!kit::runAction(this, [&] { saved = accounts::saveSubBranch(s, ui_->Text11->text()); })) return;
    // Nothing means neither inserted nor updated: no message appears and the boxes keep their
    // text.
    if (saved == accounts::SubBranchSaved::Nothing) return;
    ui::message(this, QStringLiteral("Message"),
                saved == accounts::SubBranchSaved::Inserted ? QStringLiteral("Sub Branch Successfully Saved")
                                                            : QStringLiteral("Sub Branch Successfully Updated"),
                ui::Icon::Information);
    Refresh();
}

void subbrmaint::Delete() {
    if (ui_->Text1->text().isEmpty()) return;
    int deleted = 0;
    if (!kit::runAction(this, [&] { deleted = accounts::deleteSubBranch(ui_->Text1->text(), ui_->Text10->text()); })) return;
    // The codes were read inside the action, so the form can be cleared before the message. It is
    // cleared for a count of 0 too, when no record matched.
    Refresh();
    ui::message(this, QStringLiteral("Message"),
                deleted > 0 ? QStringLiteral("Sub Branch Successfully Deleted") : QStringLiteral("No Sub Branch of these Codes. Nothing Deleted."),
                ui::Icon::Information);
}

void subbrmaint::chooseBranch() {
    if (const auto picked = BRHELP::pick(this)) ui_->Text1->setText(picked->value(QStringLiteral("v_brcode")).toString());
}

void subbrmaint::chooseSubBranch() {
    // An empty branch would make the picker list the sub-branches of every branch, and the code
    // picked could then not be tied to one.
    if (ui_->Text1->text().isEmpty()) return;
    const auto picked = subbranchhelp::pick(this, {{QStringLiteral("branch"), ui_->Text1->text()}});
    if (!picked) return;
    ui_->Text10->setText(picked->value(QStringLiteral("SUBbranch")).toString());
    // Setting the text by code moves no focus, so the focus-out handler does not run and the
    // record is loaded here.
    showbrdata();
}
