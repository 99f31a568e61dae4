/*
 * Collects an exchange, a trade date and a broker code and runs the transfer of the staged trades
 * with them. Picking an exchange fills the broker code and member id, and the client help can
 * replace the broker code. brokerCodeLeft checks the code when its box is left, while Proceed
 * refuses an empty one. Proceed copies the boxes into an ImportContext, which also carries the
 * status captions and notes back to the window.
 */
#include "trades/import/ReverseTradeGenerate.h"

#include <QStyle>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/import/reverse_trade.h"
#include "ui_ReverseTradeGenerate.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
}

ReverseTradeGenerate::ReverseTradeGenerate(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ReverseTradeGenerate>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuProceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9), [this] { Proceed(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdProceed, &QPushButton::clicked, this, &ReverseTradeGenerate::Proceed);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtTradeDate);
    ui::typeCapitals(ui_->txtBrokerCode);
    kit::pictureButton(ui_->cmdBrokerHelp, QStyle::SP_FileDialogContentsView);
    ui_->cmdBrokerHelp->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->cmdBrokerHelp, &QPushButton::clicked, this, &ReverseTradeGenerate::brokerHelp);
    // F3 does not pass through the button, so the button's enabled state is tested here to keep
    // the key off when no client help is registered.
    kit::onKey(this, QKeySequence(Qt::Key_F3), [this] {
        if (ui_->cmdBrokerHelp->isEnabled()) brokerHelp();
    });
    connect(ui_->cboExchange, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { exchangePicked(); }); });
    kit::onFocusOut(ui_->txtBrokerCode, [this] { brokerCodeLeft(); });
    kit::guarded(this, [this] {
        ui_->txtTradeDate->setToday();
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        const QString shown = common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange;
        kit::showCode(ui_->cboExchange, shown);
        // The activated signal fires for a pick by the user and not for a selection made from
        // code, so the first exchange's ids are loaded here.
        exchangePicked();
    });
}

ReverseTradeGenerate::~ReverseTradeGenerate() = default;

ReverseTradeGenerate* ReverseTradeGenerate::open(QWidget* parent) { return kit::open<ReverseTradeGenerate>(parent, kit::mdiChild); }

void ReverseTradeGenerate::exchangePicked() {
    QString exchange = ui_->cboExchange->currentText();
    ui_->txtBrokerCode->setText(common::GetClearingMemberId(exchange));
    // Read from the box again, so a change the first call made to the variable does not reach the
    // second lookup.
    exchange = ui_->cboExchange->currentText();
    ui_->txtMemberId->setText(common::GetTradingMemberId(exchange));
}

void ReverseTradeGenerate::brokerCodeLeft() {
    kit::guarded(this, [this] {
        const QString code = ui_->txtBrokerCode->text().trimmed().toUpper();
        ui_->txtBrokerCode->setText(code);
        // An empty code passes, so the box can be left blank; Proceed stops the run for it.
        if (!code.isEmpty() && !common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Client Does not Exist!"), ui::Icon::Information, ui_->txtBrokerCode);
    });
}

void ReverseTradeGenerate::brokerHelp() {
    const QString chosen = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
    if (!chosen.isEmpty()) ui_->txtBrokerCode->setText(chosen);
}

void ReverseTradeGenerate::Proceed() {
    // Declared outside the action because its notes are read after the action has ended.
    trades::ImportContext ctx = trades::ImportContext::fromSession();
    bool ran = kit::runAction(this, [&] {
        if (ui_->txtBrokerCode->text().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Broker Code is Missing!"), ui::Icon::Information, ui_->txtBrokerCode);
        // This return leaves the lambda alone, not Proceed; the transfer below it is skipped.
        if (!ui_->txtTradeDate->check()) return;
        ctx.tradeDate = ui_->txtTradeDate->date();
        ctx.exchange = ui_->cboExchange->currentText();
        ctx.brokerCode = ui_->txtBrokerCode->text();
        ctx.memberId = ui_->txtMemberId->text();
        ctx.parent = this;
        ctx.status = [this](const QString& caption) {
            ui_->lblStatus->setText(caption);
            ui_->lblStatus->repaint();
        };
        // The qualifier is needed: inside this class the bare name means the window class.
        trades::ReverseTradeGenerate(ctx, ui_->chkUseridWise->isChecked());
    });
    if (!ran) return;
    for (const trades::Note& n : ctx.notes) ui::message(this, n.title, n.text, ui::Icon::Information);
}
