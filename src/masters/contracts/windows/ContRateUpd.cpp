/*
 * Runs the round of listing unpriced contracts, reading the typed rates from the grid, storing
 * them and listing again. The first call that needs the controls goes through load(), and done()
 * clears loaded_ so that the next showing starts afresh on the same object. listed_ remembers the
 * date and exchange the grid was filled for, and Save compares it with the boxes before it writes.
 * V_Continue is set by each listing, loosened by Save and cleared by Exit.
 */
#include "masters/contracts/windows/ContRateUpd.h"

#include <QComboBox>
#include <QTableWidget>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "masters/contracts/windows/closing_rates.h"
#include "platform/ui/messages.h"
#include "ui_ContRateUpd.h"

using namespace contracts;

namespace {

// The order is shared by the headers in gridSpec, the texts built in list() and the cells read in
// gridRows; change all of them together.
enum Column { Index, Symbol, Expiry, OptionType, Strike, Rate };

kit::GridSpec gridSpec(int minRows) {
    kit::GridSpec spec;
    spec.headers = {"Index", "Symbol", "Expiry Date", "Option Type", "Strikeprice", "Clos. Rate"};
    spec.minRows = minRows;
    spec.numericColumns = {Rate};
    return spec;
}

QList<MissingRate> gridRows(const QTableWidget* grid) {
    QList<MissingRate> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << MissingRate{kit::cell(grid, r, Index).trimmed(),      kit::cell(grid, r, Symbol).trimmed(),
                            kit::cell(grid, r, Expiry).trimmed(),     kit::cell(grid, r, OptionType).trimmed(),
                            kit::cell(grid, r, Strike).trimmed(),     kit::cell(grid, r, Rate).trimmed()};
    return rows;
}

}  // namespace

ContRateUpd::ContRateUpd(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ContRateUpd>()) {
    ui_->setupUi(this);
    kit::selectAllOnFocus(ui_->txtDate);
    kit::enterMovesNext(this);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->cmdSave);
    kit::escapeClicks(this, ui_->cmdExit);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &ContRateUpd::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &ContRateUpd::Exit);
}

// Defined here, where the Ui type is complete, because unique_ptr needs that to delete it.
ContRateUpd::~ContRateUpd() = default;

ContRateUpd& ContRateUpd::instance() {
    static ContRateUpd* window = new ContRateUpd;
    return *window;
}

// Set tdate before the first call after a close: load() reads it once, and setExchange comes
// through here too.
QComboBox* ContRateUpd::Combo1() {
    if (!loaded_) load();
    return ui_->Combo1;
}

void ContRateUpd::setExchange(const QString& exchange) { kit::showCode(Combo1(), exchange); }

void ContRateUpd::load() {
    // Set before anything else, because setExchange and ShowList below test it and would call
    // load() again without end.
    loaded_ = true;
    kit::fillGrid(ui_->Grid1, {}, gridSpec(10));
    kit::guarded(this, [this] {
        if (tdate.isEmpty())
            ui_->txtDate->setToday();
        else
            ui_->txtDate->setText(tdate);
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
    });
    const QString toolbar = common::session().exchange;
    // The session's exchange replaces the NFO default; a caller's later setExchange replaces both
    // and needs its own ShowList.
    if (!toolbar.isEmpty()) setExchange(toolbar);
    ShowList();
}

ContRateUpd::Listed ContRateUpd::current() const {
    return Listed{common::ToDbDate(ui_->txtDate->text()), ui_->Combo1->currentText()};
}

void ContRateUpd::ShowList() {
    if (!loaded_) load();
    kit::runAction(this, [this] { list(); });
}

void ContRateUpd::list() {
    const Listed now = current();
    QList<QStringList> texts;
    const QList<MissingRate> rows = contractsWithoutRates(now.date, now.exchange);
    for (const MissingRate& m : rows) texts << QStringList{m.index, m.symbol, m.expiry, m.optionType, m.strike, m.rate};
    kit::fillGrid(ui_->Grid1, texts, gridSpec(0));
    // Stored only after the query and the fill, so a query that throws leaves the previous key in
    // place.
    listed_ = now;
    V_Continue = rows.isEmpty();
}

void ContRateUpd::Save() {
    Listed now;
    QList<MissingRate> rows;
    const bool ready = kit::guarded(this, [&] {
        // The rows are copied before anything is stored, because list() refills the grid they come
        // from.
        now = current();
        rows = gridRows(ui_->Grid1);
    });
    if (!ready) return;
    // The rows were listed for a date and exchange: never store them under others.
    if (!listed_ || !(*listed_ == now)) {
        ui::message(this, QStringLiteral("Validate"),
                    QStringLiteral("The Date or Exchange changed since the contracts were listed. "
                                   "The list is shown again for them; type the rates and save."),
                    ui::Icon::Information);
        ShowList();
        return;
    }
    const QStringList zero = zeroRatedMissing(rows);
    if (!zero.isEmpty() && !ui::askYesNo(this, QStringLiteral("Confirm"), zeroRatesQuestion(zero))) return;
    const bool saved = kit::runAction(this, [&] {
        saveMissingRates(now.date, now.exchange, rows);
        list();
        // list() has just allowed going on only with an empty grid; this replaces it with the
        // looser rule. One contract left with strike 2500 gives true, one with strike 0 gives
        // false.
        V_Continue = mayContinue(gridRows(ui_->Grid1));
    });
    if (!saved) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Price Successfully Saved"),
                ui::Icon::Information);
    // Otherwise the window stays open with the contracts that still need a rate.
    if (V_Continue) accept();
}

void ContRateUpd::Exit() {
    tdate.clear();
    V_Continue = false;
    done(QDialog::Rejected);
}

// Both accept() and Exit end here, but only Exit empties tdate.
void ContRateUpd::done(int r) {
    loaded_ = false;
    QDialog::done(r);
}
