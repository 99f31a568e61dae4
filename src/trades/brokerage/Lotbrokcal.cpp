/*
 * Runs the scheme brokerage for the chosen dates, exchange and client, and reports how it went.
 * Command1_Click gathers the request, passes a hook that shows the day in hand, and keeps the
 * result until the run is over. The run works on the window's own thread, so the window redraws
 * only when the hook lets events through.
 */
#include "trades/brokerage/Lotbrokcal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "masters/brokerage/brokcheck.h"
#include "platform/ui/messages.h"
#include "trades/brokerage/scheme_brokerage.h"
#include "ui_Lotbrokcal.h"

using namespace brokerage;

Lotbrokcal::Lotbrokcal(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Lotbrokcal>()) {
    ui_->setupUi(this);
    ui_->Text2->clear();
    kit::guarded(this, [this] { kit::fillExchanges(ui_->Combo3, QStringLiteral("NFO")); });
    // The code can be shown only after the combo has been filled, so this follows fillExchanges.
    kit::showCode(ui_->Combo3, common::session().exchange);
    boxes_ = new RunWindowBoxes(this, ui_->Text1, ui_->Text2, ui_->Text3, ui_->Command1, ui_->Command2, true);
    connect(ui_->Command1, &QPushButton::clicked, this, &Lotbrokcal::Command1_Click);
}

Lotbrokcal::~Lotbrokcal() { boxes_->closing(); }

void Lotbrokcal::closeEvent(QCloseEvent* e) {
    boxes_->closing();
    QDialog::closeEvent(e);
}

void Lotbrokcal::open(QWidget* parent) { kit::open<Lotbrokcal>(parent, kit::modal); }

void Lotbrokcal::Command1_Click() {
    // The run lets the window draw the day in hand: a second Proceed waits for the first to end.
    if (running_) return;
    running_ = true;
    ui_->Command1->setEnabled(false);
    SchemeRunResult result;
    const bool ran = kit::runAction(this, [&] {
        SchemeRunRequest r;
        r.from = common::ToDbDate(ui_->Text1->text());
        r.to = common::ToDbDate(ui_->Text2->text());
        r.client = ui_->Text3->text().trimmed().toUpper();
        r.exchange = ui_->Combo3->currentText();
        SchemeRunHooks hooks;
        hooks.day = [this](const QString& day) {
            ui_->Label1->setText(day);
            // Painting gets through here while clicks and keys are held back, so the operator
            // cannot change the boxes or close the window by hand in mid-run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        result = runSchemeBrokerage(r, hooks);
    });
    // Reset before ran is tested, so that a failed run leaves the window ready for another try.
    running_ = false;
    ui_->Command1->setEnabled(true);
    if (!ran) return;
    // Each refusal gets its own box and replaces the final message: two refusals give two boxes
    // and no word of completion. The check rows are shown in either case.
    for (const SchemeNotice& n : result.refused) ui::message(this, n.title, n.text, ui::Icon::Information);
    if (result.refused.isEmpty()) ui::message(this, QStringLiteral("Message"), kSchemeRunDone, ui::Icon::Information);
    if (!result.checkRows.isEmpty()) brokcheck::show(this, result.checkRows);
}
