#include "params/Margin_Para.h"

#include "common/session.h"
#include "params/window_helpers.h"
#include "security/users/window_support.h"
#include "ui_Margin_Para.h"

Margin_Para::Margin_Para(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Margin_Para>()) {
    ui_->setupUi(this);
    params::fillCodes(ui_->Combo1, {"Y", "N"});
    params::fillCodes(ui_->Combo2, {"Y", "N"});
    ui_->Command1->setAutoDefault(false);
    ui_->Command2->setAutoDefault(false);
    connect(ui_->Command1, &QPushButton::clicked, this, &Margin_Para::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Combo5, &QComboBox::activated, this, &Margin_Para::LoadSwitches);
    security::runAction(this, [this] {
        params::fillExchangeList(ui_->Combo5);
        params::AddMarginColumns();
        params::selectExchange(ui_->Combo5, common::session().exchange);
    });
    LoadSwitches();
}

Margin_Para::~Margin_Para() = default;

params::Values Margin_Para::shown() const { return {ui_->Combo1->currentText(), ui_->Combo2->currentText()}; }

void Margin_Para::LoadSwitches() {
    const QString exchange = ui_->Combo5->currentText();
    security::runAction(this, [&] {
        if (auto values = params::LoadMarginSwitches(exchange)) {
            params::showCode(ui_->Combo1, values->value(0));
            params::showCode(ui_->Combo2, values->value(1));
        }
        loaded_ = shown();
        loadedExchange_ = exchange;
    });
}

void Margin_Para::Command1_Click() {
    security::runAction(this, [this] {
        const params::Values now = shown();
        params::reportSave(this, params::SaveMarginSwitches(loadedExchange_, loaded_, now), QString(),
                           QStringLiteral("Parameters Updated Successfully"));
        loaded_ = now;
    });
}
