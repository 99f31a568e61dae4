#include "masters/settlement/settype.h"

#include "masters/settlement/setthelp.h"
#include "masters/settlement/settlement_schedule.h"
#include "masters/settlement/settlement_types.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_settype.h"

using namespace settlement;

settype::settype(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::settype>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->txtSettType);
    ui::enableEnterMovesNext(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &settype::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &settype::Refresh);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &settype::Delete);
    connect(ui_->cmdHelp, &QToolButton::clicked, this, &settype::Help);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->cboExchange, &QComboBox::activated, this, [this] { chooseStation(); });
    onFocusOut(ui_->cboExchange, [this] { chooseStation(); });
    onFocusOut(ui_->txtSettType, [this] { ShowType(); });
    guarded(this, [this] { GET_EXCHANGE(); });
}

settype::~settype() = default;

void settype::GET_EXCHANGE() {
    const QString code = ParameterStationCode();
    ui_->cboExchange->clear();
    int shown = -1;
    for (const Station& s : SlbStationsByCodeDesc()) {
        if (s.code == code) shown = ui_->cboExchange->count();
        ui_->cboExchange->addItem(s.name, s.code);
    }
    ui_->cboExchange->setCurrentIndex(shown);
    if (shown >= 0) station_ = code;
}

void settype::chooseStation() {
    if (ui_->cboExchange->currentIndex() < 0) return;
    station_ = ui_->cboExchange->currentData().toString();
}

void settype::fill(bool found, const QString& des, const QString& to, const QString& payin, const QString& payout, bool yes) {
    ui_->txtSettDes->setText(des);
    ui_->txtToGap->setText(to);
    ui_->txtPayinGap->setText(payin);
    ui_->txtPayoutGap->setText(payout);
    // Neither option is shown for a type that does not exist.
    ui_->optYes->setAutoExclusive(false);
    ui_->optNo->setAutoExclusive(false);
    ui_->optYes->setChecked(found && yes);
    ui_->optNo->setChecked(found && !yes);
    ui_->optYes->setAutoExclusive(true);
    ui_->optNo->setAutoExclusive(true);
}

void settype::ShowType() {
    guarded(this, [this] {
        if (const auto t = FindSettType(station_, ui_->txtSettType->text()))
            fill(true, t->description, t->toGap, t->payinGap, t->payoutGap, t->brokerageApplied);
        else
            fill(false, {}, {}, {}, {}, false);
    });
}

void settype::Save() {
    guarded(this, [this] {
        SaveSettType({station_, ui_->txtSettType->text(), ui_->txtSettDes->text(), ui_->txtToGap->text(),
                      ui_->txtPayinGap->text(), ui_->txtPayoutGap->text(), ui_->optYes->isChecked()});
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Update Completed"));
        Refresh();
    });
}

void settype::Delete() {
    guarded(this, [this] {
        if (!ui::askYesNo(this, QStringLiteral("Message"), QStringLiteral("Do You Want Delete"))) return;
        DeleteSettType(station_, ui_->txtSettType->text());
        Refresh();
    });
}

void settype::Refresh() {
    for (QLineEdit* e : {ui_->txtSettType, ui_->txtSettDes, ui_->txtToGap, ui_->txtPayinGap, ui_->txtPayoutGap}) e->clear();
    ui_->cboExchange->setCurrentIndex(-1);
    ui_->optYes->setChecked(true);
}

void settype::Help() {
    if (!help_) help_ = new setthelp(this);
    help_->v_exchange = station_;
    // Closed without a choice: the type box keeps what it held.
    if (help_->exec() != QDialog::Accepted) return;
    ui_->txtSettType->setText(help_->v_sett);
    guarded(this, [this] {
        if (const auto t = FindSettType(station_, ui_->txtSettType->text()))
            fill(true, t->description, t->toGap, t->payinGap, t->payoutGap, t->brokerageApplied);
    });
}
