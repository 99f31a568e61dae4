/*
 * Runs the account head form for both variants, which share most fields and differ in a few boxes.
 * Leaving the code box looks the code up: a new code needs the right to add, a client is refused,
 * and a known account is loaded by SHOWDATA. Save and Delete collect the form through fields() and
 * pass it on with the rights read in bind(), then clear the form through ref() when they succeed.
 * inCode_ is the shared guard that keeps focus changes made by the code from starting another
 * lookup.
 */
#include "masters/accounts/account_head_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/accounts/Otherachelp.h"
#include "masters/accounts/account_groups.h"
#include "masters/accounts/branchhelp.h"
#include "masters/accounts/grouphelp.h"
#include "masters/accounts/groupmst.h"
#include "masters/accounts/subbranchhelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

namespace accounts {

namespace {
QString amountText(const Decimal& d) { return db::decimalToText(d, 2); }
Decimal amountOf(const QString& text) {
    const QString t = text.trimmed();
    // The amount validator lets an empty box and a lone point through, so both count as 0 here and
    // do not reach the parser.
    return t.isEmpty() || t == QLatin1String(".") ? Decimal(0) : db::decimalFromText(t);
}
}  // namespace

// Only stores the variant. The widgets are set up in bind(), which must run after the form has
// been built.
AccountHeadWindow::AccountHeadWindow(Variant variant, QWidget* parent) : QDialog(parent), variant_(variant) {}

void AccountHeadWindow::bind() {
    const bool cap = variant_ == Variant::CapitalMarket;
    for (const char* n : {"Text1", "Text2", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12"}) ui::typeCapitals(c<QLineEdit>(n));
    ui::typeCapitals(c<QComboBox>("Combo1"));
    // Enter in the box must not add the typed text to the list of choices.
    c<QComboBox>("Combo1")->setInsertPolicy(QComboBox::NoInsert);
    for (const char* n : {"Text1", "Text2", "Text3", "Text4", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12", "text5"})
        kit::selectAllOnFocus(c<QLineEdit>(n));
    // Amounts: digits with at most two decimals.
    const QRegularExpression amount(QStringLiteral("\\d{0,11}(\\.\\d{0,2})?"));
    // "1250.50" and ".5" can be typed, "1.234" and "-5" cannot; the sign comes from Option1 and
    // Option2.
    for (const char* n : {"text5", "BankReco_OpBal"}) c<QLineEdit>(n)->setValidator(new QRegularExpressionValidator(amount, this));
    for (const char* n : {"Command1", "Command2", "Command7", "Command8"})
        if (auto* b = c<QAbstractButton>(n)) kit::pictureButton(b, QStyle::SP_FileDialogContentsView);

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    // The save and delete items are kept because SHOWDATA has to switch them together with their
    // buttons; otherwise F9 or Ctrl+D would still work while the button is disabled.
    saveItem_ = kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    deleteItem_ = kit::addItem(this, options, QStringLiteral("mnuDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                               [this] { Delete(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F2), [this] { ref(); });
    kit::addItem(this, options, QStringLiteral("mnuCodeHelp"), QStringLiteral("Code Help"), QKeySequence(Qt::Key_F3), [this] { codeHelp(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::addBarItem(this, QStringLiteral("mnuGroupMaster"), QStringLiteral("&Group Master"), [this] { groupmst::openModal(this); });

    connect(c<QAbstractButton>("Command3"), &QAbstractButton::clicked, this, &AccountHeadWindow::Save);
    connect(c<QAbstractButton>("Command4"), &QAbstractButton::clicked, this, &AccountHeadWindow::Delete);
    connect(c<QAbstractButton>("Command5"), &QAbstractButton::clicked, this, &AccountHeadWindow::ref);
    connect(c<QAbstractButton>("Command6"), &QAbstractButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(c<QAbstractButton>("Command1"), &QAbstractButton::clicked, this, &AccountHeadWindow::chooseGroup);
    connect(c<QAbstractButton>("Command2"), &QAbstractButton::clicked, this, &AccountHeadWindow::codeHelp);
    connect(c<QAbstractButton>("Command7"), &QAbstractButton::clicked, this, &AccountHeadWindow::chooseBranch);
    // The sub-branch picker belongs to the other variant; in the capital-market one Text14 holds
    // the margin account.
    if (!cap) connect(c<QAbstractButton>("Command8"), &QAbstractButton::clicked, this, &AccountHeadWindow::chooseSubBranch);
    kit::escapeClicks(this, c<QAbstractButton>("Command6"));
    kit::onFocusOut(c<QLineEdit>("Text1"), [this] { codeLeft(); });
    // Enter goes from field to field in reading order; the code's picture button is F3's.
    c<QAbstractButton>("Command2")->setFocusPolicy(Qt::ClickFocus);
    QList<const char*> order{"Text1", "Text2", "Command1", "text5", "Option1", "Option2", "Option3", "Option4", "Check1", "Command7"};
    if (cap)
        order << "Combo1" << "Combo2" << "Text14";
    else
        order << "Command8" << "Combo1";
    order << "Text13" << "BankReco_OpBal" << "Check2" << "Text7" << "Text8" << "Text9" << "Text10" << "Text11" << "Text12"
          << "Command3" << "Command4" << "Command5" << "Command6";
    // Links each widget to the one before it, so a name added to the list has to exist in the form
    // of that variant.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(findChild<QWidget*>(QLatin1String(order.at(i - 1))), findChild<QWidget*>(QLatin1String(order.at(i))));
    kit::enterMovesNext(this);

    // Read once for the life of the window; lookups, saving and deleting all use this copy.
    kit::guarded(this, [this] { rights_ = loadAccountRights(); });
    // This is the same empty state that ref() restores, so the two have to be changed together.
    // The opening balance stays locked until SHOWDATA finds it open for the account's group.
    c<QRadioButton>("Option1")->setChecked(true);
    c<QRadioButton>("Option3")->setChecked(true);
    c<QLineEdit>("text5")->setEnabled(false);
    c<QGroupBox>("Frame1")->setEnabled(false);
    c<QLineEdit>("Text1")->setFocus();
}

AccountHead AccountHeadWindow::fields() const {
    AccountHead a;
    a.code = c<QLineEdit>("Text1")->text();
    a.name = c<QLineEdit>("Text2")->text();
    a.groupCode = c<QLineEdit>("Text3")->text();
    a.groupLevel1 = c<QLineEdit>("Text4")->text();
    const Decimal opening = amountOf(c<QLineEdit>("text5")->text());
    // The box holds the amount without a sign. 500 is stored as -500 under Option1 and as 500
    // under Option2; SHOWDATA reverses this.
    a.openingBalance = c<QRadioButton>("Option1")->isChecked() ? Decimal(-opening) : opening;
    a.hide = c<QRadioButton>("Option3")->isChecked();
    a.webExport = c<QCheckBox>("Check1")->isChecked();
    a.commonBank = c<QCheckBox>("Check2")->isChecked();
    a.branch = c<QLineEdit>("Text6")->text();
    a.accountType = c<QComboBox>("Combo1")->currentText();
    a.remarks = c<QLineEdit>("Text13")->text();
    a.bankRecoOpBal = amountOf(c<QLineEdit>("BankReco_OpBal")->text());
    a.add1 = c<QLineEdit>("Text7")->text();
    a.add2 = c<QLineEdit>("Text8")->text();
    a.add3 = c<QLineEdit>("Text9")->text();
    a.keyPerson = c<QLineEdit>("Text10")->text();
    a.phones = c<QLineEdit>("Text11")->text();
    a.pan = c<QLineEdit>("Text12")->text();
    // Text14 serves two fields: the margin account for the capital market and the sub-branch
    // otherwise. SHOWDATA makes the same split, and the two must agree.
    if (variant_ == Variant::CapitalMarket) {
        a.staxComp = c<QComboBox>("Combo2")->currentText();
        a.marginAccount = c<QLineEdit>("Text14")->text();
    } else {
        a.subBranch = c<QLineEdit>("Text14")->text();
    }
    return a;
}

void AccountHeadWindow::codeLeft() {
    // A box shown here takes the focus away: that is no second leave.
    if (inCode_) return;
    // Restored on every way out, including the early return and an exception, so a later leave is
    // looked up again.
    const QScopedValueRollback<bool> busy(inCode_, true);
    const QString code = c<QLineEdit>("Text1")->text();
    if (code.isEmpty()) return;
    kit::guarded(this, [&] {
        switch (lookupCode(code)) {
        // A code not yet in use starts with an opening balance of 0.00 under Option1. Without the
        // right to add, code and name are cleared so that nothing can be entered under it.
        case CodeKind::New:
            c<QLineEdit>("text5")->setText(amountText(0));
            c<QRadioButton>("Option1")->setChecked(true);
            if (!rights_.mayAdd()) {
                ui::message(this, QStringLiteral("Validate"), kNoNewAccounts, ui::Icon::Critical);
                c<QLineEdit>("Text1")->clear();
                c<QLineEdit>("Text2")->clear();
            }
            break;
        // The refused code stays in the box, and the focus goes back to it for correction.
        case CodeKind::Client:
            ui::message(this, QStringLiteral("Message"), kClientRefused, ui::Icon::Information);
            c<QLineEdit>("Text1")->setFocus();
            break;
        case CodeKind::Account:
            SHOWDATA();
            break;
        }
    });
}

void AccountHeadWindow::SHOWDATA() {
    kit::guarded(this, [this] {
        // Checked before anything is read, so no account data reaches the form without the right
        // to view.
        if (!rights_.mayView()) {
            ui::message(this, QStringLiteral("Validate"), kNoView, ui::Icon::Critical);
            c<QLineEdit>("Text1")->clear();
            c<QLineEdit>("Text2")->clear();
            return;
        }
        c<QAbstractButton>("Command3")->setEnabled(rights_.mayChange());
        saveItem_->setEnabled(rights_.mayChange());
        c<QAbstractButton>("Command4")->setEnabled(rights_.mayDelete());
        deleteItem_->setEnabled(rights_.mayDelete());
        // The qualified name is needed: inside the class, plain SHOWDATA means this member
        // function. When no account comes back, the boxes keep their contents.
        if (const auto a = accounts::SHOWDATA(c<QLineEdit>("Text1")->text(), variant_)) {
            c<QLineEdit>("Text2")->setText(a->name);
            c<QLineEdit>("Text3")->setText(a->groupCode);
            c<QLineEdit>("Text4")->setText(a->groupLevel1);
            c<QLineEdit>("Text7")->setText(a->add1);
            c<QLineEdit>("Text8")->setText(a->add2);
            c<QLineEdit>("Text9")->setText(a->add3);
            // Shown without its sign, which the option below carries: -500 appears as 500.00 with
            // Option1, and 500 as 500.00 with Option2. Zero falls to Option1.
            c<QLineEdit>("text5")->setText(amountText(abs(a->openingBalance)));
            (a->openingBalance <= 0 ? c<QRadioButton>("Option1") : c<QRadioButton>("Option2"))->setChecked(true);
            c<QLineEdit>("Text12")->setText(a->pan);
            c<QLineEdit>("Text11")->setText(a->phones);
            c<QLineEdit>("Text10")->setText(a->keyPerson);
            c<QLineEdit>("Text6")->setText(a->branch);
            c<QCheckBox>("Check1")->setChecked(a->webExport);
            (a->hide ? c<QRadioButton>("Option3") : c<QRadioButton>("Option4"))->setChecked(true);
            c<QComboBox>("Combo1")->setCurrentText(a->accountType);
            c<QCheckBox>("Check2")->setChecked(a->commonBank);
            c<QLineEdit>("Text13")->setText(a->remarks);
            c<QLineEdit>("BankReco_OpBal")->setText(amountText(a->bankRecoOpBal));
            if (variant_ == Variant::CapitalMarket) {
                c<QComboBox>("Combo2")->setCurrentText(a->staxComp);
                c<QLineEdit>("Text14")->setText(a->marginAccount);
            } else {
                c<QLineEdit>("Text14")->setText(a->subBranch);
            }
        }
        // The group of a shown account stays until Refresh.
        c<QAbstractButton>("Command1")->setEnabled(false);
        // Asks about the group in Text3, so it has to come after that box is filled. The amount
        // and Frame1 open and lock together.
        const bool open = openingBalanceOpen(c<QLineEdit>("Text3")->text());
        c<QLineEdit>("text5")->setEnabled(open);
        c<QGroupBox>("Frame1")->setEnabled(open);
    });
}

void AccountHeadWindow::Save() {
    bool saved = false;
    kit::runAction(this, [&] {
        const auto outcome = saveAccount(fields(), variant_, rights_);
        // An empty outcome means that nothing was saved: no message, and the form keeps its
        // entries.
        if (!outcome) return;
        saved = true;
        ui::message(this, QStringLiteral("Message"),
                    *outcome == Saved::Inserted ? QStringLiteral("Client A/c Successfully Saved") : QStringLiteral("Account Successfully Updated"),
                    ui::Icon::Information);
    });
    // Cleared only after a save; after a refusal or an error the user can correct the entries and
    // try again.
    if (saved) ref();
}

void AccountHeadWindow::Delete() {
    bool deleted = false;
    const bool ran = kit::runAction(this, [&] {
        // deleteAccount gets the question as a callback and decides itself whether to ask it, so
        // it needs no knowledge of the window.
        deleted = deleteAccount(fields(), variant_, rights_, [this] {
            return ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Opening Bal Exist. Still want to Remove "));
        });
    });
    // There are three endings: a failed action puts the focus back on the code, one that ran
    // without deleting leaves the form as it is, and a deletion is reported and clears the form.
    if (!ran) c<QLineEdit>("Text1")->setFocus();
    if (!deleted) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Client Successfully Deleted"), ui::Icon::Information);
    ref();
}

void AccountHeadWindow::ref() {
    // Disabling boxes and moving the focus below must not start a code lookup on a half-cleared
    // form.
    const QScopedValueRollback<bool> quiet(inCode_, true);
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // An editable combo box has a line edit of its own inside, which this search also finds;
        // it is left to its combo box.
        if (e->parent() && qobject_cast<QComboBox*>(e->parent())) continue;
        e->clear();
    }
    c<QComboBox>("Combo1")->setCurrentIndex(-1);
    // Also empties text that was typed and is not in the list.
    c<QComboBox>("Combo1")->setEditText(QString());
    c<QCheckBox>("Check1")->setChecked(false);
    c<QCheckBox>("Check2")->setChecked(false);
    c<QRadioButton>("Option1")->setChecked(true);
    c<QRadioButton>("Option3")->setChecked(true);
    // SHOWDATA locks the group button for a loaded account; a cleared form may choose a group
    // again.
    c<QAbstractButton>("Command1")->setEnabled(true);
    c<QLineEdit>("text5")->setEnabled(false);
    c<QGroupBox>("Frame1")->setEnabled(false);
    // Runs after the shared fields are reset, so what it sets is not overwritten here.
    afterRef();
    c<QLineEdit>("Text1")->setFocus();
}

void AccountHeadWindow::chooseGroup() {
    const auto picked = grouphelp::pick(this);
    if (!picked) return;
    const QString group = picked->value(QStringLiteral("GroupCd")).toString();
    // The lookup goes to the database and fails for a description under two codes; both boxes are
    // then left unchanged.
    kit::runAction(this, [&] {
        const QString main = mainGroupOf(group);
        // Picking a sub-group "Local" of "Debtors" puts "Debtors" in Text3 and "Local" in Text4.
        // With no main group found, Text3 keeps its text.
        if (!main.isEmpty()) c<QLineEdit>("Text3")->setText(main);
        c<QLineEdit>("Text4")->setText(group);
    });
}

void AccountHeadWindow::chooseBranch() {
    // Leaving the picker without a choice keeps the branch already entered.
    if (const auto picked = branchhelp::pick(this)) c<QLineEdit>("Text6")->setText(picked->value(QStringLiteral("branch")).toString());
}

void AccountHeadWindow::chooseSubBranch() {
    const QString branch = c<QLineEdit>("Text6")->text();
    // The picker lists the sub-branches of one branch, so a branch has to be entered first.
    if (branch.isEmpty()) return;
    if (const auto picked = subbranchhelp::pick(this, {{QStringLiteral("branch"), branch}}))
        c<QLineEdit>("Text14")->setText(picked->value(QStringLiteral("SUBbranch")).toString());
}

void AccountHeadWindow::codeHelp() {
    const auto picked = Otherachelp::pick(this);
    if (!picked) return;
    {
        // Keeps codeLeft from acting while code and name are being filled. The block ends before
        // SHOWDATA, which is called directly because the code comes from the list of accounts and
        // needs no lookup of its kind.
        const QScopedValueRollback<bool> quiet(inCode_, true);
        c<QLineEdit>("Text1")->setText(picked->value(QStringLiteral("ACCODE")).toString());
        c<QLineEdit>("Text2")->setText(picked->value(QStringLiteral("ACDES")).toString());
    }
    SHOWDATA();
}

}  // namespace accounts
