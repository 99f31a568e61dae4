#include "params/Posting_Para.h"

#include <QEvent>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "security/lock/admin_unlock.h"
#include "ui_Posting_Para.h"

Posting_Para::Posting_Para(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Posting_Para>()) {
    ui_->setupUi(this);
    for (QComboBox* c : {ui_->Combo1, ui_->Combo2, ui_->Combo3, ui_->Combo4}) kit::fillCodes(c, {"Y", "N"});
    ui_->Command1->setEnabled(false);
    ui_->Command2->setAutoDefault(false);
    ui_->Command1->setAutoDefault(false);
    connect(ui_->Command1, &QPushButton::clicked, this, &Posting_Para::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Combo5, &QComboBox::activated, this, &Posting_Para::LoadSwitches);
    // Leaving the exchange list reloads the switches of the exchange it shows.
    kit::onFocusOut(ui_->Combo5, [this] { LoadSwitches(); });
    // The administrator's password unlocks saving until the window closes.
    const auto locked = [this] { return !ui_->Command1->isEnabled(); };
    security::onAdminPassword(ui_->Text1, {.locked = locked}, [this](bool unlocked) {
        if (unlocked) ui_->Command1->setEnabled(true);
    });
    kit::runAction(this, [this] {
        kit::fillExchanges(ui_->Combo5, QStringLiteral("NFO"));
        // The toolbar's exchange; NFO, the last item, when the list does not offer it.
        ui_->Combo5->setCurrentIndex(ui_->Combo5->count() - 1);
        ui_->Combo5->setCurrentText(common::session().exchange);
    });
    LoadSwitches();
}

Posting_Para::~Posting_Para() = default;

void Posting_Para::open(QWidget* parent) { kit::open<Posting_Para>(parent, kit::modal); }

params::Values Posting_Para::shown() const {
    return {ui_->Combo1->currentText(), ui_->Combo2->currentText(), ui_->Combo3->currentText(), ui_->Combo4->currentText()};
}

void Posting_Para::LoadSwitches() {
    const QString exchange = ui_->Combo5->currentText();
    kit::runAction(this, [&] {
        if (auto values = params::LoadPostingSwitches(exchange)) {
            QComboBox* lists[] = {ui_->Combo1, ui_->Combo2, ui_->Combo3, ui_->Combo4};
            for (int i = 0; i < 4; ++i) kit::showCode(lists[i], values->value(i));
        }
        // Without a row the lists keep what they showed, and a save of a change finds no row.
        loaded_ = shown();
        loadedExchange_ = exchange;
    });
}

void Posting_Para::Command1_Click() {
    if (!ui_->Command1->isEnabled()) return;
    kit::runAction(this, [this] {
        const params::Values now = shown();
        params::SavePostingSwitches(loadedExchange_, loaded_, now);
        loaded_ = now;
        ui::message(this, QString(), QStringLiteral("Parameters Updated Successfully"), ui::Icon::None);
    });
}
