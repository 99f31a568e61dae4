/*
 * Lets the operator post or delete brokerage for a range of dates on one exchange. The constructor
 * proposes today for both dates and the session's exchange; Command1_Click checks the dates,
 * passes the work to posting::postBrokerageRange and reports the outcome once the action has
 * succeeded.
 */
#include "posting/bills/BrokAcPost.h"

#include <QPushButton>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "posting/bills/brok_ac_post.h"
#include "ui_BrokAcPost.h"

BrokAcPost::BrokAcPost(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::BrokAcPost>()) {
    ui_->setupUi(this);
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Text2->setToday();
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
    });
    kit::showCode(ui_->Combo1, common::session().exchange);
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command2);
    connect(ui_->Command1, &QPushButton::clicked, this, &BrokAcPost::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
BrokAcPost::~BrokAcPost() = default;

BrokAcPost* BrokAcPost::open(QWidget* parent) { return kit::open<BrokAcPost>(parent, kit::modeless); }

void BrokAcPost::Command1_Click() {
    // Lives outside the action so that the text chosen inside it can be shown afterwards.
    QString closing = posting::kBrokPostingDone;
    const bool done = kit::runAction(this, [&] {
        const QDate from = ui_->Text1->date(), to = ui_->Text2->date();
        // When both dates are invalid, the refusal names the first box.
        if (!from.isValid() || !to.isValid())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information,
                               from.isValid() ? ui_->Text2 : ui_->Text1);
        ui_->Label4->setText(QStringLiteral("Financial"));
        // Posting blocks the event loop, so the label must be painted at once to be seen.
        ui_->Label4->repaint();
        const bool deleteOnly = ui_->Check1->isChecked();
        // Zero changes the closing text only for a posting; a deletion that finds nothing still
        // ends with the normal one.
        if (posting::postBrokerageRange(ui_->Combo1->currentText(), from, to, deleteOnly) == 0 && !deleteOnly)
            closing = posting::noBrokerageText(ui_->Combo1->currentText(), from, to);
    });
    // Outside the action, so the label is cleared after a failure too.
    ui_->Label4->clear();
    if (done) ui::message(this, QStringLiteral("Message"), closing, ui::Icon::Information);
}
