/*
 * Edits the trade import settings of one exchange at a time. Picking an exchange runs
 * LoadSettings, which fills the boxes and remembers both their texts and the exchange they came
 * from. Command1_Click checks the boxes, refuses when that remembered exchange is not the one
 * shown, and passes the old and new texts to the save. Loading and saving run inside
 * kit::runAction.
 */
#include "params/TradeImp_Settings.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_TradeImp_Settings.h"

TradeImp_Settings::TradeImp_Settings(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TradeImp_Settings>()) {
    ui_->setupUi(this);
    kit::fillCodes(ui_->Combo1, {"Y", "N"});
    ui_->Command1->setAutoDefault(false);
    ui_->Command2->setAutoDefault(false);
    for (QLineEdit* box : {ui_->Text1, ui_->Text3, ui_->Text2}) {
        ui::typeCapitals(box);
        kit::selectAllOnFocus(box);
    }
    setTabOrder(ui_->Text1, ui_->Text3);
    setTabOrder(ui_->Text3, ui_->Text2);
    setTabOrder(ui_->Text2, ui_->Combo1);
    setTabOrder(ui_->Combo1, ui_->Command1);
    setTabOrder(ui_->Command1, ui_->Command2);
    setTabOrder(ui_->Command2, ui_->Combo2);
    kit::enterMovesNext(this);
    kit::onKey(this, QKeySequence(Qt::Key_F9), [this] { Command1_Click(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &TradeImp_Settings::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Combo2, &QComboBox::activated, this, &TradeImp_Settings::LoadSettings);
    kit::runAction(this, [this] { kit::fillExchanges(ui_->Combo2, QStringLiteral("NFO")); });
    ui_->Combo2->setCurrentText(common::session().exchange);
    // Setting the combo's text in code does not emit activated, so the first load needs its own
    // call, after the list is filled and the exchange set.
    LoadSettings();
}

TradeImp_Settings::~TradeImp_Settings() = default;

// The order Text1, Text3, Text2, Combo1 must match indexes 0 to 3 in LoadSettings, as saving
// compares by position.
params::Values TradeImp_Settings::shown() const {
    return {ui_->Text1->text(), ui_->Text3->text(), ui_->Text2->text(), ui_->Combo1->currentText()};
}

void TradeImp_Settings::LoadSettings() {
    const QString exchange = ui_->Combo2->currentText();
    // Cleared before the read, so a load that finds no rows or throws leaves no exchange to save
    // to, although the boxes still show the previous exchange's texts.
    loadedExchange_.clear();
    kit::runAction(this, [&] {
        const auto values = params::LoadTradeImportSettings(exchange);
        if (!values) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("The exchange %1 has no parameter rows.").arg(params::exchangeKey(exchange)));
            return;
        }
        ui_->Text1->setText(values->value(0));
        ui_->Text3->setText(values->value(1));
        ui_->Text2->setText(values->value(2));
        kit::showCode(ui_->Combo1, values->value(3));
        // Taken from the controls rather than from the values read, so it holds the texts as the
        // boxes present them.
        loaded_ = shown();
        loadedExchange_ = exchange;
    });
}

void TradeImp_Settings::Command1_Click() {
    kit::runAction(this, [this] {
        const params::Values now = shown();
        if (const auto problem = params::CheckTradeImportSettings(now)) {
            ui::message(this, QStringLiteral("Validate"), problem->text);
            kit::focusControl(this, problem->control);
            return;
        }
        // The rows saved are those of the exchange the boxes were loaded from.
        const QString exchange = ui_->Combo2->currentText();
        if (loadedExchange_.isEmpty() || params::exchangeKey(exchange) != params::exchangeKey(loadedExchange_)) {
            ui::message(this, QStringLiteral("Validate"),
                        QStringLiteral("The exchange %1 has no parameter rows loaded: nothing was saved.").arg(params::exchangeKey(exchange)));
            return;
        }
        params::SaveTradeImportSettings(loadedExchange_, loaded_, now);
        // Reached only when the save did not throw; the next save then starts from these texts.
        loaded_ = now;
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Settings Saved Successfully"));
    });
}
