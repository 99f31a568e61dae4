/*
 * Lists contracts without a lot size in a grid, saves what is typed and tells the caller whether
 * it may go on. Each listing remembers its exchange and sets V_Continue, which is true only when
 * the list came back empty. Saving lists again, so the same test decides whether the window closes
 * itself; ask() carries the answer out of the modal window.
 */
#include "trades/brokerage/LotSizeEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/brokerage/lot_sizes.h"
#include "ui_LotSizeEntry.h"

using namespace brokerage;

namespace {

// The values are the grid's column numbers, so their order has to stay that of the headers below.
enum Column { Contract, Instrument, Symbol, Expiry, Lot };

kit::GridSpec gridSpec() {
    kit::GridSpec spec;
    spec.headers = {"Contract", "Instrument", "Symbol", "Expiry Date", "Lot Size"};
    spec.lockedColumns = {Contract, Instrument, Symbol, Expiry};
    spec.numericColumns = {Lot};
    return spec;
}

}  // namespace

LotSizeEntry::LotSizeEntry(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::LotSizeEntry>()) {
    ui_->setupUi(this);
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    kit::guarded(this, [this] { kit::fillExchanges(ui_->Combo3, QStringLiteral("NFO")); });
    const QString toolbar = common::session().exchange;
    if (!toolbar.isEmpty()) kit::showCode(ui_->Combo3, toolbar);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->cmdSave);
    kit::escapeClicks(this, ui_->cmdExit);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &LotSizeEntry::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &LotSizeEntry::Exit);
    connect(ui_->cmdShow, &QPushButton::clicked, this, &LotSizeEntry::ShowList);
}

LotSizeEntry::~LotSizeEntry() = default;

// The date, tick and exchange must be set before ShowList, which reads them. The finished handler
// copies V_Continue out while the window still exists. It writes to goOn by reference, so the
// modal call must not return before the window has finished; if it never finishes, the answer
// stays false.
bool LotSizeEntry::ask(QWidget* parent, const QDate& date, const QString& exchange) {
    bool goOn = false;
    kit::openNew<LotSizeEntry>(
        parent,
        [&] {
            auto* w = new LotSizeEntry;
            w->tdate = common::dateText(date);
            w->Check1()->setChecked(true);
            w->Check1()->setEnabled(false);
            kit::showCode(w->Combo3(), exchange);
            w->ShowList();
            connect(w, &QDialog::finished, w, [w, &goOn] { goOn = w->V_Continue; });
            return w;
        },
        kit::modal);
    return goOn;
}

QCheckBox* LotSizeEntry::Check1() { return ui_->Check1; }
QComboBox* LotSizeEntry::Combo3() { return ui_->Combo3; }

void LotSizeEntry::ShowList() { kit::runAction(this, [this] { list(); }); }

void LotSizeEntry::list() {
    ui_->lblDate->setText(tdate);
    // Save writes to this remembered exchange, not to the combo, which the operator may have
    // changed since the rows were listed.
    listedExchange_ = ui_->Combo3->currentText();
    // Without the tick the date is null, meaning no expiry limit is passed on.
    listedFrom_ = ui_->Check1->isChecked() ? common::dateOf(tdate) : QDate();
    QList<QStringList> texts;
    const QList<LotSizeRow> rows = contractsWithoutLotSize(listedExchange_, listedFrom_);
    for (const LotSizeRow& r : rows) texts << QStringList{r.contract, r.instrumentType, r.symbol, r.expiry, r.lotSize};
    kit::fillGrid(ui_->Grid1, texts, gridSpec());
    // The cursor starts where the operator types: the first contract's lot size.
    if (!rows.isEmpty()) {
        ui_->Grid1->setCurrentCell(0, Lot);
        ui_->Grid1->setFocus();
    }
    V_Continue = rows.isEmpty();
}

void LotSizeEntry::Save() {
    QList<LotSizeRow> rows;
    // Every grid row is passed on, also those whose lot size is still blank. Only the contract and
    // the lot size are filled in.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
        rows << LotSizeRow{kit::cell(ui_->Grid1, r, Contract).trimmed(), {}, {}, {}, kit::cell(ui_->Grid1, r, Lot).trimmed()};
    const bool saved = kit::runAction(this, [&] {
        saveLotSizes(listedExchange_, rows);
        // Listing again refreshes V_Continue. If three contracts were shown and one still comes
        // back, it is false and the window stays open with that one row.
        list();
    });
    if (!saved) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Lot Size Successfully Saved"), ui::Icon::Information);
    if (V_Continue) accept();
}

void LotSizeEntry::Exit() {
    // Leaving by this button means no, even when the list is empty, so the flag is cleared before
    // done() emits finished.
    V_Continue = false;
    done(QDialog::Rejected);
}
