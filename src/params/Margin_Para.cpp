/*
 * Shows two Y/N switches for the exchange chosen in a list and saves them back. The constructor
 * fills the lists, picks the starting exchange and loads its switches; the user's choice of
 * another exchange loads again. loaded_ and loadedExchange_ together record what was last read,
 * and Command1_Click saves against them.
 */
#include "params/Margin_Para.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "platform/ui/messages.h"
#include "ui_Margin_Para.h"

Margin_Para::Margin_Para(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Margin_Para>()) {
    ui_->setupUi(this);
    kit::fillCodes(ui_->Combo1, {"Y", "N"});
    kit::fillCodes(ui_->Combo2, {"Y", "N"});
    ui_->Command1->setAutoDefault(false);
    ui_->Command2->setAutoDefault(false);
    connect(ui_->Command1, &QPushButton::clicked, this, &Margin_Para::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Combo5, &QComboBox::activated, this, &Margin_Para::LoadSwitches);
    kit::runAction(this, [this] {
        kit::fillExchanges(ui_->Combo5, QStringLiteral("NFO"));
        params::AddMarginColumns();
        // The toolbar's exchange; NFO, the last item, when the list does not offer it.
        ui_->Combo5->setCurrentIndex(ui_->Combo5->count() - 1);
        ui_->Combo5->setCurrentText(common::session().exchange);
    });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so the first
    // load is called here.
    LoadSwitches();
}

Margin_Para::~Margin_Para() = default;

params::Values Margin_Para::shown() const { return {ui_->Combo1->currentText(), ui_->Combo2->currentText()}; }

void Margin_Para::LoadSwitches() {
    const QString exchange = ui_->Combo5->currentText();
    kit::runAction(this, [&] {
        if (auto values = params::LoadMarginSwitches(exchange)) {
            kit::showCode(ui_->Combo1, values->value(0));
            kit::showCode(ui_->Combo2, values->value(1));
        }
        // Taken from the boxes, not from the values read, so the base for a save is what the user
        // sees.
        loaded_ = shown();
        loadedExchange_ = exchange;
    });
}

void Margin_Para::Command1_Click() {
    kit::runAction(this, [this] {
        const params::Values now = shown();
        // Saves to the exchange last loaded, which stays the earlier one when a later load throws.
        params::SaveMarginSwitches(loadedExchange_, loaded_, now);
        loaded_ = now;
        ui::message(this, QString(), QStringLiteral("Parameters Updated Successfully"), ui::Icon::None);
    });
}
