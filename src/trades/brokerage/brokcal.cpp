/*
 * Recalculates brokerage for the dates and filters in the window and shows progress while it runs.
 * Command1_Click packs the boxes into a request and gives recalculateBrokerage three hooks: two
 * write texts into the window, the third asks for missing lot sizes. The hooks call back into this
 * window during the run, so the window must outlive it. Success is reported only for a completed
 * run.
 */
#include "trades/brokerage/brokcal.h"

#include <QAction>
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
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/brokerage/brokcheck.h"
#include "platform/ui/messages.h"
#include "trades/brokerage/LotSizeEntry.h"
#include "trades/brokerage/recalculation.h"
#include "ui_brokcal.h"

using namespace brokerage;

namespace {
// One name serves both the test for an opener and the opening itself, so the menu item cannot be
// enabled for a different window than it opens.
const QString kLotbrokcal = QStringLiteral("Lotbrokcal");
}

brokcal::brokcal(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::brokcal>()) {
    ui_->setupUi(this);
    // The empty first entry is the initial choice and leaves the instrument type of the request
    // empty.
    ui_->Combo1->addItems({QString(), QStringLiteral("FUTIDX"), QStringLiteral("FUTSTK"), QStringLiteral("OPTIDX"), QStringLiteral("OPTSTK")});
    ui_->Combo2->addItems({kNormal, kSameDay});
    kit::guarded(this, [this] {
        const QDate today = kit::today();
        ui_->Text1->setText(common::dateText(today));
        ui_->Text2->setDate(today);
        kit::fillExchanges(ui_->Combo3, QStringLiteral("NFO"));
    });
    kit::showCode(ui_->Combo3, common::session().exchange);

    QAction* adhoc = kit::addBarItem(this, QStringLiteral("ahbrok"), QStringLiteral("Adhoc Brok Calculate"),
                                     [this] { kit::openByName(kLotbrokcal, this); });
    // The item stays visible but disabled when no opener is known under that name.
    adhoc->setEnabled(kit::hasOpener(kLotbrokcal));
    boxes_ = new RunWindowBoxes(this, ui_->Text1, ui_->Text2, ui_->Text3, ui_->Command1, ui_->Command2, false);
    connect(ui_->Command1, &QPushButton::clicked, this, &brokcal::Command1_Click);
}

brokcal::~brokcal() { boxes_->closing(); }

void brokcal::closeEvent(QCloseEvent* e) {
    boxes_->closing();
    QWidget::closeEvent(e);
}

brokcal* brokcal::open(QWidget* parent) { return kit::open<brokcal>(parent, kit::mdiChild); }

void brokcal::Command1_Click() {
    // The run lets the window draw its progress: a second Proceed waits for the first to end.
    if (running_) return;
    running_ = true;
    ui_->Command1->setEnabled(false);
    RecalcResult result;
    // The result is declared outside because the messages below need it. The request and the hooks
    // live inside the action and end with it, so the run must not keep the hooks for later.
    const bool ran = kit::runAction(this, [&] {
        RecalcRequest r;
        r.from = common::ToDbDate(ui_->Text1->text());
        r.to = common::ToDbDate(ui_->Text2->text());
        r.client = ui_->Text3->text().trimmed().toUpper();
        r.symbol = ui_->Text4->text().trimmed();
        r.instrumentType = ui_->Combo1->currentText();
        r.type = ui_->Combo2->currentText();
        r.exchange = ui_->Combo3->currentText();
        RecalcHooks hooks;
        hooks.progress = [this](const QString& text) {
            ui_->Text6->setText(text);
            // Lets the new text be painted at once while clicks and keys wait. The status hook
            // below does not do this, so its label is redrawn when events are next processed.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        hooks.status = [this](const QString& text) { ui_->Label8->setText(text); };
        // Answers whether the run may go on. A No ends it without opening the entry window; after
        // a Yes the answer is what LotSizeEntry::ask returns, true only when no contract is left
        // without a lot size. The range's last day is the date from which expiries are listed.
        hooks.enterLotSizes = [this, &r] {
            return ui::askYesNo(this, QStringLiteral("Confirm"),
                                QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?")) &&
                   LotSizeEntry::ask(this, r.to, r.exchange);
        };
        result = recalculateBrokerage(r, hooks);
    });
    running_ = false;
    ui_->Command1->setEnabled(true);
    // A run can end without an error and still not be completed. Neither that nor a failure shows
    // the success message or the check rows.
    if (!ran || !result.completed) return;
    ui::message(this, QStringLiteral("Information"), QStringLiteral("Brokerage Calculated Successfully"), ui::Icon::Information);
    if (!result.checkRows.isEmpty()) brokcheck::show(this, result.checkRows);
}
