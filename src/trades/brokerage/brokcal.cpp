#include "trades/brokerage/brokcal.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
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
const QString kLotbrokcal = QStringLiteral("Lotbrokcal");
}

brokcal::brokcal(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::brokcal>()) {
    ui_->setupUi(this);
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
    adhoc->setEnabled(kit::hasOpener(kLotbrokcal));
    kit::enterMovesNext(this);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command1);
    kit::escapeClicks(this, ui_->Command2);
    kit::onFocusOut(ui_->Text1, [this] { fromLeft(); });
    kit::onFocusOut(ui_->Text3, [this] { clientLeft(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &brokcal::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

brokcal::~brokcal() {
    closing_ = true;
    if (QWidget* f = focusWidget()) f->clearFocus();
}

void brokcal::closeEvent(QCloseEvent* e) {
    closing_ = true;
    QWidget::closeEvent(e);
}

brokcal* brokcal::open(QWidget* parent) { return kit::open<brokcal>(parent, kit::mdiChild); }

void brokcal::fromLeft() {
    if (closing_) return;
    QString text = ui_->Text1->text();
    if (common::NormalizeDateText(text) && !text.isEmpty()) {
        ui_->Text1->setText(text);
        ui_->Text2->setText(text);
        return;
    }
    ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date!"), ui::Icon::Information);
    ui_->Text1->setFocus();
}

void brokcal::clientLeft() {
    if (closing_) return;
    const QString code = ui_->Text3->text().trimmed().toUpper();
    if (code.isEmpty()) return;
    ui_->Text3->setText(code);
    kit::guarded(this, [&] {
        if (common::PartyExists(code)) return;
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information);
        ui_->Text3->setFocus();
    });
}

void brokcal::Command1_Click() {
    // The run lets the window draw its progress: a second Proceed waits for the first to end.
    if (running_) return;
    running_ = true;
    ui_->Command1->setEnabled(false);
    RecalcResult result;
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
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        hooks.status = [this](const QString& text) { ui_->Label8->setText(text); };
        hooks.enterLotSizes = [this, &r] {
            return ui::askYesNo(this, QStringLiteral("Confirm"),
                                QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?")) &&
                   LotSizeEntry::ask(this, r.to, r.exchange);
        };
        result = recalculateBrokerage(r, hooks);
    });
    running_ = false;
    ui_->Command1->setEnabled(true);
    if (!ran || !result.completed) return;
    ui::message(this, QStringLiteral("Information"), QStringLiteral("Brokerage Calculated Successfully"), ui::Icon::Information);
    if (!result.checkRows.isEmpty()) brokcheck::show(this, result.checkRows);
}
