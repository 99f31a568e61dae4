/*
 * Runs the entry window for settlement types, where station_ and the letter in the type box form
 * the key for each lookup, save and delete. station_ is a copy of the chosen code, kept apart from
 * the combo box so that it outlasts the clearing in Refresh(). Leaving the type box loads the
 * matching row or blanks the fields, and the help window fills the same fields from its choice.
 */
#include "masters/settlement/settype.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "masters/settlement/setthelp.h"
#include "masters/settlement/settlement_schedule.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_settype.h"

using namespace settlement;

settype::settype(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::settype>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->txtSettType);
    // TOGAP, PAYINGAP and PAYOUTGAP numeric(2).
    kit::numberBox(ui_->txtToGap, QStringLiteral("Settlement Period Gap"), 2, 0);
    kit::numberBox(ui_->txtPayinGap, QStringLiteral("Payin Gap"), 2, 0);
    kit::numberBox(ui_->txtPayoutGap, QStringLiteral("Payout Gap"), 2, 0);
    kit::enterMovesNext(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &settype::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &settype::Refresh);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &settype::Delete);
    connect(ui_->cmdHelp, &QToolButton::clicked, this, &settype::Help);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    connect(ui_->cboExchange, &QComboBox::activated, this, [this] { chooseStation(); });
    kit::onFocusOut(ui_->cboExchange, [this] { chooseStation(); });
    kit::onFocusOut(ui_->txtSettType, [this] { ShowType(); });
    kit::guarded(this, [this] { GET_EXCHANGE(); });
}

settype::~settype() = default;

void settype::GET_EXCHANGE() {
    const QString code = ParameterStationCode();
    ui_->cboExchange->clear();
    int shown = -1;
    for (const Station& s : SlbStationsByCodeDesc()) {
        // The count before adding is the index this station is about to get. With S and L listed
        // in that order and L as the parameter, L is met at count 1, so shown becomes 1.
        if (s.code == code) shown = ui_->cboExchange->count();
        ui_->cboExchange->addItem(s.name, s.code);
    }
    // Adding the first item has already selected it, so the index is always set here; a parameter
    // station that is not listed gives -1, an empty box, and leaves station_ unchanged.
    ui_->cboExchange->setCurrentIndex(shown);
    if (shown >= 0) station_ = code;
}

void settype::chooseStation() {
    // After Refresh() the box has no selection; leaving it then must not overwrite station_ with
    // an empty code.
    if (ui_->cboExchange->currentIndex() < 0) return;
    station_ = ui_->cboExchange->currentData().toString();
}

void settype::fill(const std::optional<SettType>& t) {
    ui_->txtSettDes->setText(t ? t->description : QString());
    kit::showNumber(ui_->txtToGap, t ? t->toGap : QString());
    kit::showNumber(ui_->txtPayinGap, t ? t->payinGap : QString());
    kit::showNumber(ui_->txtPayoutGap, t ? t->payoutGap : QString());
    // Neither option is shown for a type that does not exist.
    ui_->optYes->setAutoExclusive(false);
    ui_->optNo->setAutoExclusive(false);
    // In an exclusive group the checked button cannot simply be unchecked, so exclusivity is off
    // while both are set. Without a type both end up unchecked.
    ui_->optYes->setChecked(t && t->brokerageApplied);
    ui_->optNo->setChecked(t && !t->brokerageApplied);
    ui_->optYes->setAutoExclusive(true);
    ui_->optNo->setAutoExclusive(true);
}

void settype::ShowType() {
    kit::guarded(this, [this] { fill(FindSettType(station_, ui_->txtSettType->text())); });
}

void settype::Save() {
    if (!kit::runAction(this, [this] {
            SaveSettType({station_, ui_->txtSettType->text(), ui_->txtSettDes->text(), kit::numberValue(ui_->txtToGap),
                          kit::numberValue(ui_->txtPayinGap), kit::numberValue(ui_->txtPayoutGap), ui_->optYes->isChecked()});
        }))
        return;
    // Reached only after a completed save; otherwise the entries stay in the boxes.
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Update Completed"));
    Refresh();
}

void settype::Delete() {
    if (!ui::askYesNo(this, QStringLiteral("Message"), QStringLiteral("Do You Want Delete"))) return;
    if (kit::runAction(this, [this] { DeleteSettType(station_, ui_->txtSettType->text()); })) Refresh();
}

void settype::Refresh() {
    for (QLineEdit* e : {ui_->txtSettType, ui_->txtSettDes, ui_->txtToGap, ui_->txtPayinGap, ui_->txtPayoutGap}) e->clear();
    // Clearing the selection in code does not fire the activated signal, so station_ keeps its
    // code.
    ui_->cboExchange->setCurrentIndex(-1);
    ui_->optYes->setChecked(true);
}

void settype::Help() {
    if (!help_) help_ = new setthelp(this);
    // The help window needs the station before it opens, and its choice is read from v_sett
    // afterwards.
    help_->v_exchange = station_;
    // Closed without a choice: the type box keeps what it held.
    if (!help_->pickNow()) return;
    ui_->txtSettType->setText(help_->v_sett);
    kit::guarded(this, [this] {
        // Unlike ShowType(), a letter without a row leaves the other fields as they are.
        if (const auto t = FindSettType(station_, ui_->txtSettType->text())) fill(t);
    });
}
