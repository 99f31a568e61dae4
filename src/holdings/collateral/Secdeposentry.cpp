/*
 * Collects one deposit movement of a scrip for a client and passes it to collateral::saveDeposit.
 * Leaving the client or scrip box checks the code and fills the fields that depend on it; picking
 * a delivery type shows the stock, which quantityLeft then uses to judge an issue. Save shows a
 * refusal and moves the focus to the field it names, or reports success and calls Refresh for the
 * next entry.
 */
#include "holdings/collateral/Secdeposentry.h"

#include <QRegularExpressionValidator>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/field_check.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "holdings/collateral/deposit_ledger.h"
#include "holdings/collateral/frmscriphelp.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Secdeposentry.h"

namespace {
// Key of the client help in the opener table. The menu item and the button are enabled only if
// something is registered under it.
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kValidate = QStringLiteral("Validate");
}  // namespace

Secdeposentry::Secdeposentry(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Secdeposentry>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("Options"));
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), QKeySequence(Qt::Key_F3),
                 [this] { ClientHelp(); })
        ->setEnabled(kit::hasOpener(kClientHelp));
    kit::addItem(this, options, QStringLiteral("mnuScripHelp"), QStringLiteral("Scrip Help"), QKeySequence(Qt::Key_F4),
                 [this] { ScripHelp(); });
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F2),
                 [this] { Refresh(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    for (QLineEdit* e : {ui_->Text2, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text11}) ui::typeCapitals(e);
    for (QLineEdit* e : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8,
                         ui_->Text9, ui_->Text10})
        kit::selectAllOnFocus(e);
    // Only digits can be typed here. A validator does not hold back setText, which quantityLeft
    // uses to write its 0.
    ui_->Text9->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui_->Text9));
    // PQTYDEBIT, PQTYCREDIT, DQTYDEBIT and DQTYCREDIT numeric(14), each the number its box begins with.
    kit::numberBox(ui_->Text9, QStringLiteral("Iss/Rec. Qty"), 14, 0, kit::NumberRead::Leading);
    kit::numberBox(ui_->Text13, QStringLiteral("Qty (Pledge Code1)"), 14, 0, kit::NumberRead::Leading);
    kit::numberBox(ui_->Text15, QStringLiteral("Qty (Pledge Code2)"), 14, 0, kit::NumberRead::Leading);
    kit::enterMovesNext(this);
    ui_->Combo1->addItems({QStringLiteral("Demat"), QStringLiteral("Physical")});
    ui_->cmdClient->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->cmdClient, &QPushButton::clicked, this, &Secdeposentry::ClientHelp);
    connect(ui_->cmdScrip, &QPushButton::clicked, this, &Secdeposentry::ScripHelp);
    connect(ui_->Command1, &QPushButton::clicked, this, &Secdeposentry::Save);
    connect(ui_->Command2, &QPushButton::clicked, this, &Secdeposentry::Refresh);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);
    // The activated signal comes only from the operator's pick, not from a change made in code.
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { showStock(); });
    // The stock on show belongs to one market type, so a switch empties it until a delivery type
    // is picked again. Refresh sets Option1 from code, and toggled fires for that as well when the
    // state changes.
    for (QRadioButton* o : {ui_->Option1, ui_->Option2})
        connect(o, &QRadioButton::toggled, this, [this] { ui_->Text8->clear(); });
    kit::checkDateOnLeave(ui_->Text1);
    kit::checkOnLeave(ui_->Text2, [this] { return checkClient(); }, {ui_->Command2, ui_->Command3});
    kit::checkOnLeave(ui_->Text6, [this] { return checkScrip(); }, {ui_->Command2, ui_->Command3});
    kit::onFocusOut(ui_->Text9, [this] { quantityLeft(); });
    Refresh();
}

Secdeposentry::~Secdeposentry() = default;

Secdeposentry* Secdeposentry::open(QWidget* parent) { return kit::open<Secdeposentry>(parent, kit::modeless); }

void Secdeposentry::Refresh() {
    // Reaches each line edit in the window, nested ones too, so a box added to the form is emptied
    // without a change here. It must come before the date is set, or the date would be wiped as
    // well. Combo1 keeps its delivery type.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->clear();
    kit::guarded(this, [this] { ui_->Text1->setText(common::dateText(kit::today())); });
    ui_->Option1->setChecked(true);
    ui_->Option3->setChecked(true);
}

bool Secdeposentry::checkClient() {
    // Emptied before anything else, even for an empty code, because the figure belonged to the
    // client that was there before.
    ui_->Text8->clear();
    const QString code = ui_->Text2->text();
    if (code.isEmpty()) return true;
    // Stays true when the lookup itself fails, so only a code that was looked up and not found is
    // refused.
    bool ok = true;
    kit::guarded(this, [&] {
        if (!common::PartyExists(code)) {
            ui::message(this, kValidate, QStringLiteral("Invalid Client Code!"), ui::Icon::Information);
            ok = false;
            return;
        }
        ui_->Text3->setText(common::GetPartyName(code));
        // The code is bound as a parameter; the table name has to be put into the text, since SQL
        // cannot bind an identifier.
        db::Query q(common::session().Con1,
                    QStringLiteral("SELECT DPCODE, DPACCOUNTNO FROM %1 WHERE PAR_CODE = ?").arg(common::session().table("PARTYMST")),
                    {code});
        if (q.next()) {
            // Only a filled column is copied, so a client without a DP code or account leaves
            // these boxes as they stand.
            if (!q.text(0).isEmpty()) ui_->Text4->setText(q.text(0));
            if (!q.text(1).isEmpty()) ui_->Text5->setText(q.text(1));
        }
    });
    return ok;
}

// As in checkClient, an empty code passes and false comes back only for a code that was not found.
// The name box is written only when the master holds a name.
bool Secdeposentry::checkScrip() {
    const QString code = ui_->Text6->text();
    if (code.isEmpty()) return true;
    bool ok = true;
    kit::guarded(this, [&] {
        if (!common::ScripExists(code, {})) {
            ui::message(this, kValidate, QStringLiteral("Not a Valid Scrip Code"), ui::Icon::Warning);
            ok = false;
            return;
        }
        const QString name = common::GetScripName(code);
        if (!name.isEmpty()) ui_->Text7->setText(name);
    });
    return ok;
}

void Secdeposentry::ClientHelp() {
    // Tested again because this method is public and can be called without the button or menu item
    // that is disabled.
    if (!kit::hasOpener(kClientHelp)) return;
    kit::guarded(this, [this] {
        const QVariant out = kit::openByName(kClientHelp, this);
        ui_->Text2->setText(kit::pickedField(out, QStringLiteral("Client")));
        ui_->Text3->setText(kit::pickedField(out, QStringLiteral("v_name")));
        // Focus returns to the client box so that leaving it runs checkClient on the picked code,
        // which fills the DP boxes.
        ui_->Text2->setFocus();
    });
}

void Secdeposentry::ScripHelp() {
    ui_->Text8->clear();
    kit::guarded(this, [this] { frmscriphelp::pick(this); });
    ui_->Text6->setText(frmscriphelp::s_code);
    ui_->Text7->setText(frmscriphelp::Scrip);
}

void Secdeposentry::showStock() {
    // Emptied first, so a client without a balance shows a blank and not the figure of the last
    // lookup.
    ui_->Text8->clear();
    kit::guarded(this, [this] {
        // The two market names must match the ones Save stores in marketType, or the stock would
        // be looked up under another name than it was saved with.
        const auto b = collateral::stockOf(ui_->Text2->text(), ui_->Text6->text(),
                                           ui_->Option1->isChecked() ? QStringLiteral("F&O") : QStringLiteral("Capital"));
        if (!b) return;
        // Any delivery type other than Demat shows the physical balance.
        ui_->Text8->setText(db::decimalToText(ui_->Combo1->currentText() == QLatin1String("Demat") ? b->demat : b->physical));
    });
}

void Secdeposentry::quantityLeft() {
    const QString stock = ui_->Text8->text();
    // An issue from no stock is set to 0: with Option4 on and Text8 blank, a typed 50 becomes 0,
    // while with a stock of 120 it stays 50. Text8 is filled only by showStock, so the delivery
    // type has to be picked before the quantity is left. The empty test comes first and keeps
    // blank text away from decimalFromText.
    if (ui_->Option4->isChecked() && (stock.isEmpty() || db::decimalFromText(stock) == 0)) ui_->Text9->setText(QStringLiteral("0"));
    // The first pledge code takes the whole quantity by default. This overwrites Text13 each time
    // Text9 is left, so a split over two codes is typed afterwards.
    ui_->Text13->setText(ui_->Text9->text());
}

void Secdeposentry::Save() {
    collateral::DepositEntry e;
    e.marketType = ui_->Option1->isChecked() ? QStringLiteral("F&O") : QStringLiteral("Capital");
    e.date = ui_->Text1->text();
    e.client = ui_->Text2->text();
    e.dpId = ui_->Text4->text();
    e.dpAccount = ui_->Text5->text();
    e.issued = ui_->Option4->isChecked();
    e.scrip = ui_->Text6->text();
    e.delivery = ui_->Combo1->currentText();
    e.refNo = ui_->Text10->text();
    e.purpose = ui_->Text11->text();
    e.pledge1 = ui_->Text12->text();
    e.pledge2 = ui_->Text14->text();
    // Three endings are kept apart: runAction returns false for a failure, refused holds a value
    // when saveDeposit turns the entry down, and it stays empty when the entry was saved.
    std::optional<collateral::EntryRefusal> refused;
    if (!kit::runAction(this, [&] {
            // The quantities are read inside the action, so a failure in reading one stops the
            // save before saveDeposit is called.
            e.qty = kit::numberValue(ui_->Text9);
            e.qty1 = kit::numberValue(ui_->Text13);
            e.qty2 = kit::numberValue(ui_->Text15);
            refused = collateral::saveDeposit(e);
        }))
        return;
    if (refused) {
        ui::message(this, kValidate, refused->text, refused->icon);
        QLineEdit* focus = nullptr;
        switch (refused->focus) {
        case collateral::EntryField::Date: focus = ui_->Text1; break;
        case collateral::EntryField::Pledge1: focus = ui_->Text12; break;
        case collateral::EntryField::Qty1: focus = ui_->Text13; break;
        case collateral::EntryField::Pledge2: focus = ui_->Text14; break;
        case collateral::EntryField::Qty2: focus = ui_->Text15; break;
        // No box is chosen, focus stays null and the cursor is left where it was.
        case collateral::EntryField::Stays: break;
        }
        if (focus) focus->setFocus();
        // Leaves without Refresh, so the refused entry stays on screen to be corrected.
        return;
    }
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Scrip Successfully Created"), ui::Icon::Information);
    Refresh();
}
