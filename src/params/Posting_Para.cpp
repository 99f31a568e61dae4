#include "params/Posting_Para.h"

#include <QEvent>

#include "common/session.h"
#include "params/window_helpers.h"
#include "security/lock/data_lock.h"
#include "security/users/window_support.h"
#include "ui_Posting_Para.h"

Posting_Para::Posting_Para(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Posting_Para>()) {
    ui_->setupUi(this);
    for (QComboBox* c : {ui_->Combo1, ui_->Combo2, ui_->Combo3, ui_->Combo4}) params::fillCodes(c, {"Y", "N"});
    ui_->Command1->setEnabled(false);
    ui_->Command2->setAutoDefault(false);
    ui_->Command1->setAutoDefault(false);
    connect(ui_->Command1, &QPushButton::clicked, this, &Posting_Para::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Combo5, &QComboBox::activated, this, &Posting_Para::LoadSwitches);
    ui_->Combo5->installEventFilter(this);
    // The administrator's password unlocks saving until the window closes.
    connect(ui_->Text1, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (ui_->Command1->isEnabled()) return;
        security::runAction(this, [&] {
            if (security::VerifyAdminPassword(typed)) ui_->Command1->setEnabled(true);
        });
    });
    security::runAction(this, [this] {
        params::fillExchangeList(ui_->Combo5);
        params::selectExchange(ui_->Combo5, common::session().exchange);
    });
    LoadSwitches();
}

Posting_Para::~Posting_Para() = default;

params::Values Posting_Para::shown() const {
    return {ui_->Combo1->currentText(), ui_->Combo2->currentText(), ui_->Combo3->currentText(), ui_->Combo4->currentText()};
}

void Posting_Para::LoadSwitches() {
    const QString exchange = ui_->Combo5->currentText();
    security::runAction(this, [&] {
        if (auto values = params::LoadPostingSwitches(exchange)) {
            QComboBox* lists[] = {ui_->Combo1, ui_->Combo2, ui_->Combo3, ui_->Combo4};
            for (int i = 0; i < 4; ++i) params::showCode(lists[i], values->value(i));
        }
        // Without a row the lists keep what they showed, and a save of a change finds no row.
        loaded_ = shown();
        loadedExchange_ = exchange;
    });
}

void Posting_Para::Command1_Click() {
    if (!ui_->Command1->isEnabled()) return;
    security::runAction(this, [this] {
        const params::Values now = shown();
        params::reportSave(this, params::SavePostingSwitches(loadedExchange_, loaded_, now), QString(),
                           QStringLiteral("Parameters Updated Successfully"));
        loaded_ = now;
    });
}

bool Posting_Para::eventFilter(QObject* watched, QEvent* e) {
    // Leaving the exchange list reloads the switches of the exchange it shows.
    if (watched == ui_->Combo5 && e->type() == QEvent::FocusOut) LoadSwitches();
    return QDialog::eventFilter(watched, e);
}
