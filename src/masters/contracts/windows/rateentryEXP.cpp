#include "masters/contracts/windows/rateentryEXP.h"

#include <QTableWidget>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/contracts/rules/contract_rules.h"
#include "masters/contracts/windows/closing_rates.h"
#include "platform/ui/messages.h"
#include "ui_rateentryEXP.h"

using namespace contracts;

namespace {

enum Column { Symbol, Rate };

kit::GridSpec gridSpec(int minRows) {
    kit::GridSpec spec;
    spec.headers = {"Symbol", "Rate"};
    spec.minRows = minRows;
    spec.lockedColumns = {Symbol};
    spec.numericColumns = {Rate};
    return spec;
}

}  // namespace

rateentryEXP::rateentryEXP(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::rateentryEXP>()) {
    ui_->setupUi(this);
    QTableWidget* grid = ui_->Grid1;
    kit::fillGrid(grid, {}, gridSpec(11));
    kit::onFocusIn(grid, [grid] {
        if (grid->rowCount() > 0) grid->setCurrentCell(0, Rate);
    });
    kit::enterMovesNext(this);
    connect(ui_->cmdShow, &QPushButton::clicked, this, &rateentryEXP::Show);
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &rateentryEXP::Update);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::guarded(this, [this] {
        ui_->txtDate->setToday();
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        kit::showCode(ui_->cboExchange, common::session().exchange);
    });
}

rateentryEXP::~rateentryEXP() = default;

rateentryEXP* rateentryEXP::open(QWidget* parent) { return kit::open<rateentryEXP>(parent, kit::modeless); }

rateentryEXP::Shown rateentryEXP::current() const {
    if (ui_->txtDate->text().isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Enter Trade Date!"), ui::Icon::Information);
    return Shown{common::ToDbDate(ui_->txtDate->text()), exchangeLetter(ui_->cboExchange->currentText())};
}

void rateentryEXP::Show() {
    kit::runAction(this, [this] {
        const Shown s = current();
        shown_.reset();
        QList<QStringList> rows;
        for (const SymbolRate& r : showSymbolRates(s.date, ui_->cboExchange->currentText(), ui_->chkRemove->isChecked()))
            rows << QStringList{r.symbol, r.rate};
        kit::fillGrid(ui_->Grid1, rows, gridSpec(0));
        shown_ = s;
        ui_->chkRemove->setChecked(false);
    });
}

void rateentryEXP::Update() {
    Shown s;
    QList<SymbolRate> rows;
    const bool ready = kit::guarded(this, [&] {
        s = current();
        if (!shown_ || !(*shown_ == s))
            throw kit::Refusal(QStringLiteral("Validate"),
                               QStringLiteral("The Expiry Date or Exchange changed since the rates were shown. "
                                              "Show the rates again before Update."),
                               ui::Icon::Information);
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
            rows << SymbolRate{kit::cell(ui_->Grid1, r, Symbol), kit::cell(ui_->Grid1, r, Rate).trimmed()};
    });
    if (!ready) return;
    const QStringList zero = zeroRatedSymbols(rows);
    if (!zero.isEmpty() && !ui::askYesNo(this, QStringLiteral("Confirm"), zeroRatesQuestion(zero))) return;
    if (!kit::runAction(this, [&] { updateSymbolRates(s.date, ui_->cboExchange->currentText(), rows); })) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Rates Successfully Updated!"),
                ui::Icon::Information);
}
