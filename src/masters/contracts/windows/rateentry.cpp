/*
 * Lists closing rates for a date, index, symbol and optionally one exchange in a grid, and writes
 * the edited rates back. list() reads the boxes into a RateFilter, loads the rows and remembers
 * the filter in shown_. Update() goes on only while the boxes still give that same filter, then
 * collects the grid, asks about zero rates and passes filter and rows to updateRates. The expiry
 * date and exchange of a row travel as hidden item data, so they come back as they were loaded.
 */
#include "masters/contracts/windows/rateentry.h"

#include <QStyle>
#include <QTableWidget>

#include "common/db_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_rateentry.h"

using namespace contracts;

namespace {

// The values are grid column numbers, so their order must match the headers in gridSpec and the
// texts built in showRows. Rate is the one column left unlocked.
enum Column { Symbol, Expiry, Rate, Type, Strike };

kit::GridSpec gridSpec(int minRows) {
    kit::GridSpec spec;
    spec.headers = {"Symbol", "Expirydate", "ClosPrice", "Type", "Stk.Price"};
    spec.minRows = minRows;
    spec.lockedColumns = {Symbol, Expiry, Type, Strike};
    spec.numericColumns = {Rate, Strike};
    return spec;
}

}  // namespace

rateentry::rateentry(QWidget* parent) : rateentry(parent, Exchanges::One) {}

rateentry::rateentry(QWidget* parent, Exchanges exchanges) : QWidget(parent), ui_(std::make_unique<Ui::rateentry>()) {
    ui_->setupUi(this);
    if (exchanges == Exchanges::Every) {
        delete ui_->lblExchange;
        delete ui_->cboExchange;
        // The null pointers mark the form for all exchanges, which currentFilter and the set-up
        // below test; without the reset they would point at deleted widgets.
        ui_->lblExchange = nullptr;
        ui_->cboExchange = nullptr;
    }
    kit::pictureButton(ui_->cmdSymbolHelp, QStyle::SP_FileDialogContentsView);
    QTableWidget* grid = ui_->Grid1;
    kit::fillGrid(grid, {}, gridSpec(13));
    kit::onFocusIn(grid, [grid] {
        // Puts the cursor in the first rate, the column that can be edited; an empty grid has no
        // such cell.
        if (grid->rowCount() > 0) grid->setCurrentCell(0, Rate);
    });
    ui::typeCapitals(ui_->txtSymbol);
    kit::enterMovesNext(this);
    // Every change of the symbol lists again.
    connect(ui_->txtSymbol, &QLineEdit::textChanged, this, [this] { kit::guarded(this, [this] { list(); }); });
    connect(ui_->cmdShow, &QPushButton::clicked, this, &rateentry::Show);
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &rateentry::Update);
    connect(ui_->cmdSymbolHelp, &QPushButton::clicked, this, &rateentry::SymbolHelp);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::guarded(this, [this] {
        ui_->txtDate->setToday();
        kit::fillCodes(ui_->cboIndex, instrumentTypes());
        // Without an exchange box the set-up ends here, so steps needed by both forms belong above
        // this line.
        if (!ui_->cboExchange) return;
        // SLB always, once: the shared list holds it already where the company has its row.
        const QString slb = QStringLiteral("SLB");
        kit::fillExchanges(ui_->cboExchange);
        if (ui_->cboExchange->findText(slb) < 0) ui_->cboExchange->addItem(slb);
        kit::showCode(ui_->cboExchange, slb);
    });
}

rateentry::~rateentry() = default;

rateentry* rateentry::open(QWidget* parent) { return kit::open<rateentry>(parent, kit::modeless); }

RateFilter rateentry::currentFilter() const {
    // A combo box without a selection has index -1. The refusal leaves through the caller, so
    // neither a listing nor an update starts without an index.
    if (ui_->cboIndex->currentIndex() < 0)
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Index is Missing!"), ui::Icon::Information);
    // The symbol is trimmed, so adding a blank after ABC does not count as a changed filter in
    // Update. A missing exchange is nullopt, which differs from an empty exchange name.
    return RateFilter{common::ToDbDate(ui_->txtDate->text()), ui_->cboIndex->currentText(),
                      ui_->cboExchange ? std::optional<QString>(ui_->cboExchange->currentText()) : std::nullopt,
                      ui_->txtSymbol->text().trimmed()};
}

void rateentry::Show() {
    kit::runAction(this, [this] { list(); });
}

void rateentry::list() {
    const RateFilter f = currentFilter();
    // The grid and shown_ are emptied before the query and shown_ is set only after the rows are
    // in. If loading throws, Update finds no filter and refuses, instead of saving old rows under
    // a new one.
    ui_->Grid1->setRowCount(0);
    shown_.reset();
    showRows(showRates(f, ui_->chkRemove->isChecked()));
    shown_ = f;
    // The tick counts for one successful listing; otherwise the next change of the symbol, which
    // lists again by itself, would repeat it.
    ui_->chkRemove->setChecked(false);
}

void rateentry::showRows(const QList<RateRow>& rows) {
    QList<QStringList> texts;
    for (const RateRow& row : rows)
        texts << QStringList{row.symbol, expiryDisplay(row.expiry), row.rate, row.optionType, row.strike};
    QTableWidget* grid = ui_->Grid1;
    // No minimum row count here, because gridRows turns each grid row into a RateRow.
    kit::fillGrid(grid, texts, gridSpec(0));
    // What the cells do not show: the expiry as a date and the exchange the rate was listed with.
    for (int r = 0; r < rows.size(); ++r) {
        grid->item(r, Expiry)->setData(Qt::UserRole, rows.at(r).expiry);
        grid->item(r, Symbol)->setData(Qt::UserRole, rows.at(r).exchange);
    }
}

QList<RateRow> rateentry::gridRows() const {
    QList<RateRow> rows;
    const QTableWidget* grid = ui_->Grid1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        // A cell without an item gives a null pointer, in which case the row gets an invalid date
        // or an empty exchange.
        const QTableWidgetItem* symbol = grid->item(r, Symbol);
        const QTableWidgetItem* expiry = grid->item(r, Expiry);
        rows << RateRow{kit::cell(grid, r, Symbol),
                        expiry ? expiry->data(Qt::UserRole).toDate() : QDate(),
                        kit::cell(grid, r, Rate).trimmed(),
                        kit::cell(grid, r, Type),
                        kit::cell(grid, r, Strike),
                        symbol ? symbol->data(Qt::UserRole).toString() : QString()};
    }
    return rows;
}

void rateentry::Update() {
    RateFilter f;
    QList<RateRow> rows;
    const bool ready = kit::guarded(this, [&] {
        // Read again at the moment of the update. If the rates were listed for one date and the
        // date box now holds another, the comparison below fails and nothing is written.
        f = currentFilter();
        // The grid belongs to the filter of the last Show: another filter would get its rows.
        if (!shown_ || !(*shown_ == f))
            throw kit::Refusal(QStringLiteral("Validate"),
                               (f.exchange ? QStringLiteral("The Trade Date, Index, Symbol or Exchange")
                                           : QStringLiteral("The Trade Date, Index or Symbol")) +
                                   QStringLiteral(" changed since the rates were shown. Show the rates again before Update."),
                               ui::Icon::Information);
        rows = gridRows();
    });
    if (!ready) return;
    // Asked before the update starts, so answering No leaves the stored rates and the grid as they
    // are. The rows were collected beforehand and are the same ones that are then written.
    const QStringList zero = zeroRatedFutures(f.index, rows);
    if (!zero.isEmpty() && !ui::askYesNo(this, QStringLiteral("Confirm"), zeroRatesQuestion(zero))) return;
    if (!kit::runAction(this, [&] { updateRates(f, rows); })) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Rates Successfully Updated!"),
                ui::Icon::Information);
}

void rateentry::SymbolHelp() {
    symbolhelp& picker = symbolhelp::instance();
    // Setting the symbol afterwards fires textChanged, which lists the rates again; if the box
    // already holds that text, no signal comes and the grid stays.
    picker.pickNow();
    // Without a choice the picker's previous choice is taken, as it stands.
    ui_->txtSymbol->setText(picker.V_symbol);
}
