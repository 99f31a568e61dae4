/*
 * Builds by hand a modeless window that collects the terms of a position adjustment and passes
 * them to runAdjustment. The constructor creates, lays out and wires the widgets, then load fills
 * in the dates, symbols and exchanges. The F9 menu item and the Proceed button both end in
 * proceed, which copies the boxes into an Adjustment. Apart from the date check on leaving a date
 * box, validation is left to checkAdjustment, which runAdjustment calls first and which refuses by
 * throwing.
 */
#include "trades/utilities/FOAdjustment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "trades/utilities/adjustment.h"

using namespace trades::utilities;

namespace {

// Returns the widget it names, so creating and naming fit in one expression; the type parameter
// keeps the concrete class for the member being assigned.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

FOAdjustment::FOAdjustment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FOAdjustment"));
    setWindowTitle(QStringLiteral("Adjustment on F&O COntracts"));
    effective_ = named(new QLineEdit(this), "Text1");
    exDate_ = named(new QLineEdit(this), "Text2");
    priceFactor_ = named(new QLineEdit(this), "Text3");
    priceOp_ = named(new QComboBox(this), "Combo1");
    qtyFactor_ = named(new QLineEdit(this), "Text4");
    qtyOp_ = named(new QComboBox(this), "Combo2");
    oldLot_ = named(new QLineEdit(this), "Text5");
    newLot_ = named(new QLineEdit(this), "Text6");
    symbol_ = named(new QComboBox(this), "Combo3");
    exchange_ = named(new QComboBox(this), "Combo4");
    cancel_ = named(new QCheckBox(QStringLiteral("Cancel Transfer"), this), "Check1");
    proceed_ = named(new QPushButton(QStringLiteral("Proceed(F9)"), this), "Command1");
    exit_ = named(new QPushButton(QStringLiteral("Exit(Esc)"), this), "Command2");
    // The lists start with nothing selected: an untouched one has an empty text, operationOf turns
    // that into None, and checkAdjustment refuses it unless Cancel Transfer is ticked. Without the
    // reset the first caption, Add, would be preselected.
    for (QComboBox* c : {priceOp_, qtyOp_}) {
        c->addItems(operationCaptions());
        c->setCurrentIndex(-1);
    }

    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& label, QWidget* w, QWidget* beside = nullptr) {
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(w, row, 1);
        if (beside) form->addWidget(beside, row, 2);
        ++row;
    };
    add(QStringLiteral("Adjustment Effective Date"), effective_);
    add(QStringLiteral("Adjustment EX Date(B/F Sauda)"), exDate_);
    add(QStringLiteral("Adjustment Factor of Strike/Clos Price"), priceFactor_, priceOp_);
    add(QStringLiteral("Adjustment Factor of Qty"), qtyFactor_, qtyOp_);
    add(QStringLiteral("Old Lot Size"), oldLot_);
    add(QStringLiteral("New Lot Size"), newLot_);
    add(QStringLiteral("Instrument Name"), symbol_);
    add(QStringLiteral("Exchange"), exchange_);
    // The check box carries its own caption, so it bypasses add and takes the row that add left
    // free.
    form->addWidget(cancel_, row, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(proceed_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setTabOrder(effective_, exDate_);
    // Each pair starts with the widget that ended the one before, as setTabOrder needs for a
    // chain, so a field inserted between two others must appear in both neighbouring pairs. The
    // first pair spells out its type so the rest can be plain braces.
    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{exDate_, priceFactor_}, {priceFactor_, priceOp_}, {priceOp_, qtyFactor_}, {qtyFactor_, qtyOp_},
                        {qtyOp_, oldLot_}, {oldLot_, newLot_}, {newLot_, symbol_}, {symbol_, exchange_}, {exchange_, cancel_}, {cancel_, proceed_},
                        {proceed_, exit_}})
        setTabOrder(a, b);

    QMenu* menu = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, menu, QStringLiteral("m_proceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9), [this] { proceed(); });
    kit::addItem(this, menu, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { close(); });
    connect(proceed_, &QPushButton::clicked, this, [this] { proceed(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    // The button says Esc: Esc leaves the window as it does everywhere else.
    kit::escapeClicks(this, exit_);
    kit::enterMovesNext(this);
    for (QLineEdit* d : {effective_, exDate_}) {
        kit::selectAllOnFocus(d);
        kit::checkDateOnLeave(d);
    }
    // Comes last because load writes into the boxes created above.
    kit::guarded(this, [this] { load(); });
    resize(560, 360);
}

FOAdjustment* FOAdjustment::open(QWidget* parent) { return kit::open<FOAdjustment>(parent, kit::modeless); }

void FOAdjustment::load() {
    const QDate today = kit::today();
    effective_->setText(common::dateText(today));
    // The next day, because checkAdjustment requires an ex date later than the effective date.
    exDate_->setText(common::dateText(today.addDays(1)));
    const common::Session& s = common::session();
    db::Query q(s.Con1, QStringLiteral("SELECT DISTINCT SYMBOL FROM %1 WHERE SYMBOL IS NOT NULL AND SYMBOL <> '' ORDER BY SYMBOL")
                            .arg(db::qualified(s.user, QStringLiteral("CONTRACTS"))));
    while (q.next()) symbol_->addItem(q.text(0));
    // Adding the first item to an empty combo box selects it; clearing that makes the operator
    // choose, and checkAdjustment refuses an empty symbol.
    symbol_->setCurrentIndex(-1);
    // The parameter exchanges when the BSE flag is set; NFO and the exchange in hand always.
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(exchange_);
    // The findText test keeps an exchange from being listed twice, as when the session is on NFO
    // itself, and the loop ensures that the selection below finds its entry.
    for (const QString& e : {QStringLiteral("NFO"), s.exchange})
        if (!e.isEmpty() && exchange_->findText(e) < 0) exchange_->addItem(e);
    exchange_->setCurrentText(s.exchange.isEmpty() ? QStringLiteral("NFO") : s.exchange);
}

void FOAdjustment::proceed() {
    kit::runAction(this, [this] {
        Adjustment a;
        a.effective = common::dateOf(effective_->text());
        a.exDate = common::dateOf(exDate_->text());
        a.symbol = symbol_->currentText();
        a.exchange = exchange_->currentText();
        // Factors and lot sizes travel as typed; checkAdjustment refuses the ones it cannot read
        // as numbers.
        a.priceFactor = priceFactor_->text();
        a.priceOp = operationOf(priceOp_->currentText());
        a.qtyFactor = qtyFactor_->text();
        a.qtyOp = operationOf(qtyOp_->currentText());
        a.oldLot = oldLot_->text();
        a.newLot = newLot_->text();
        a.cancel = cancel_->isChecked();
        a.userId = common::session().LoginUserId;
        const common::Session& s = common::session();
        runAdjustment(s.Con1, s.user, a);
        // Inside the action and after the call, so a refusal thrown by runAdjustment leaves the
        // lambda before this message is reached.
        ui::message(this, QStringLiteral("Message"),
                    a.cancel ? QStringLiteral("Contract Adjustment Successfully Cancelled!") : QStringLiteral("Contract Adjustment Completed Successfully"));
    });
}
