/*
 * Collects a date range and an optional client and hands them to chargeCapitalOrders when Command1
 * is clicked. RunWindowBoxes is given the boxes and both buttons, and is told when the window
 * closes or is destroyed.
 */
#include "trades/brokerage/BrokADhoc.h"

#include <QCloseEvent>
#include <QPushButton>

#include "common/db_helpers.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/brokerage/capital_orders.h"
#include "ui_BrokADhoc.h"

using namespace brokerage;

BrokADhoc::BrokADhoc(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::BrokADhoc>()) {
    ui_->setupUi(this);
    ui_->Text2->clear();
    boxes_ = new RunWindowBoxes(this, ui_->Text1, ui_->Text2, ui_->Text3, ui_->Command1, ui_->Command2, true);
    connect(ui_->Command1, &QPushButton::clicked, this, &BrokADhoc::Command1_Click);
}

// Repeats the call of closeEvent because a widget can be destroyed without being closed. The body
// runs before ui_ is released, so the boxes still exist here.
BrokADhoc::~BrokADhoc() { boxes_->closing(); }

void BrokADhoc::closeEvent(QCloseEvent* e) {
    boxes_->closing();
    QWidget::closeEvent(e);
}

BrokADhoc* BrokADhoc::open(QWidget* parent) { return kit::open<BrokADhoc>(parent, kit::mdiChild); }

void BrokADhoc::Command1_Click() {
    const bool ran = kit::runAction(this, [this] {
        chargeCapitalOrders({common::ToDbDate(ui_->Text1->text()), common::ToDbDate(ui_->Text2->text()), ui_->Text3->text().trimmed().toUpper()});
    });
    if (ran) ui::message(this, QStringLiteral("Message"), kCapitalOrdersDone, ui::Icon::Information);
}
