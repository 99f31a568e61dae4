/*
 * Turns the filters on the window into a trade check report and sends it to the viewer, the DOS
 * print or a text export. Each of the three actions calls ticked(), which picks one of two
 * layouts; the layout method reads the filters through filterOf, gets its SQL from the trades
 * functions and lets request() add the page and printer settings. The report is built afresh for
 * each action, so it follows the boxes as they stand at that moment. The rest is the window
 * itself: menu and buttons onto the same methods, the two help pickers and the check of the client
 * code.
 */
#include "trades/import/DailyTradeCheckList.h"

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/import/trade_checks.h"
#include "ui_DailyTradeCheckList.h"

namespace {

// The opener names serve twice, to enable the help buttons and to open the pickers, so both uses
// must go on sharing one constant.
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kSymbolHelp = QStringLiteral("symbolhelp");

// The field must be the name of a column the report's query returns. The format stays empty for
// text columns; the numeric ones below pass "0" for quantities and "0.00" for prices and amounts.
report::Column col(const char* field, const char* heading, int width, report::Align align = report::Align::Left, const char* format = "") {
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, align, QString::fromLatin1(format)};
}

}  // namespace

DailyTradeCheckList::DailyTradeCheckList(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::DailyTradeCheckList>()) {
    ui_->setupUi(this);
    // Menu items and buttons lead to the same methods. The shortcuts belong to the menu items and
    // not to the buttons, so disabling a button does not stop its key; clientHelp and symbolHelp
    // therefore test the button themselves.
    QMenu* option = kit::addMenu(this, QStringLiteral("mnuOption"), QStringLiteral("&Option"));
    kit::addItem(this, option, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), QKeySequence(Qt::Key_F3), [this] { clientHelp(); });
    kit::addItem(this, option, QStringLiteral("mnuSymbolHelp"), QStringLiteral("Symbol help"), QKeySequence(Qt::Key_F5), [this] { symbolHelp(); });
    kit::addItem(this, option, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::Key_F11), [this] { View(); });
    kit::addItem(this, option, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), [this] { DosPrint(); });
    kit::addItem(this, option, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { Export(); });
    kit::addItem(this, option, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdView, &QPushButton::clicked, this, &DailyTradeCheckList::View);
    connect(ui_->cmdDosPrint, &QPushButton::clicked, this, &DailyTradeCheckList::DosPrint);
    connect(ui_->cmdExport, &QPushButton::clicked, this, &DailyTradeCheckList::Export);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->cmdF3, &QPushButton::clicked, this, [this] { clientHelp(); });
    connect(ui_->cmdF5, &QPushButton::clicked, this, [this] { symbolHelp(); });
    // Without a registered opener there is nothing to pick from, so the button is disabled, and
    // with it the help method behind the key.
    ui_->cmdF3->setEnabled(kit::hasOpener(kClientHelp));
    ui_->cmdF5->setEnabled(kit::hasOpener(kSymbolHelp));
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    // The casts give the braced list a single element type, which the loop needs because the boxes
    // are of different classes.
    for (QWidget* box : {static_cast<QWidget*>(ui_->txtFromDate), static_cast<QWidget*>(ui_->txtToDate), static_cast<QWidget*>(ui_->txtClient),
                         static_cast<QWidget*>(ui_->txtSymbol)})
        kit::selectAllOnFocus(box);
    ui::typeCapitals(ui_->txtClient);
    ui::typeCapitals(ui_->txtSymbol);
    kit::onFocusOut(ui_->txtClient, [this] { clientLeft(); });
    // The shown texts of this list and of the order list go into the filter as they are, so
    // rewording an entry changes what the query builder receives.
    ui_->cboIndexType->addItems({"FUTIDX", "FUTSTK", "OPTIDX", "OPTSTK", "All"});
    ui_->cboIndexType->setCurrentText(QStringLiteral("All"));
    ui_->cboOrderBy->addItems({"Client Code", "Trade No", "Trade Time", "Symbol"});
    ui_->cboOrderBy->setCurrentText(QStringLiteral("Trade No"));
    // No entry is chosen here, so the box starts on its first one, ACTUAL; putting another entry
    // first would change the default.
    ui_->cboActualShort->addItems({"ACTUAL", "SHORT"});
    kit::guarded(this, [this] {
        ui_->txtFromDate->setToday();
        ui_->txtToDate->setToday();
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        // The exchange of the session comes first and NFO only stands in when the session has
        // none. The list is filled before the code is shown in it.
        kit::showCode(ui_->cboExchange, common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
    });
}

DailyTradeCheckList::~DailyTradeCheckList() = default;

DailyTradeCheckList* DailyTradeCheckList::open(QWidget* parent) { return kit::open<DailyTradeCheckList>(parent, kit::mdiChild); }

namespace {

trades::TradeCheckFilter filterOf(const Ui::DailyTradeCheckList& ui) {
    trades::TradeCheckFilter f;
    f.from = ui.txtFromDate->date();
    f.to = ui.txtToDate->date();
    f.indexType = ui.cboIndexType->currentText();
    f.client = ui.txtClient->text();
    f.symbol = ui.txtSymbol->text();
    f.orderBy = ui.cboOrderBy->currentText();
    // Only the exact text SHORT asks for short names; any other text means the actual ones. The
    // entries added in the constructor must keep this spelling.
    f.shortName = ui.cboActualShort->currentText() == QLatin1String("SHORT");
    f.exchange = ui.cboExchange->currentText();
    f.tempFile = ui.chkTempFile->isChecked();
    f.includeBfCf = ui.chkBfCf->isChecked();
    f.showBrokerTrades = ui.chkBroker->isChecked();
    return f;
}

QString clearingMember() {
    // Read from the database for each report and not cached, so a changed value is used by the
    // next one. LIMIT 1 takes a single record, whichever the database gives first.
    return db::scalar(common::session().Con1,
                      QStringLiteral("SELECT FOCMID FROM %1 LIMIT 1").arg(db::qualified(common::session().user, QStringLiteral("PARA"))))
        .toString();
}

common::ReportRequest request(const trades::SqlText& q, report::Definition layout) {
    common::ReportRequest r;
    r.sql = q.sql;
    r.args = q.args;
    // The layout came in by value, so these settings touch only this copy. The same 60 lines and
    // 15 characters per inch are passed again by DosPrint and TRDexp; change them together or the
    // viewer and the text outputs will page differently.
    layout.linesPerPage = 60;
    layout.charsPerInch = 15;
    r.layout = layout;
    r.pickPrinter = true;
    r.printers = {QStringLiteral("EPSON LQ-2090 ESC/P 2 Ver 2.0"), QStringLiteral("Epson LQ-2070 ESC/P 2"),
                  QStringLiteral("Hewlett-Packard HP-GL/2 Plotter"), QStringLiteral("Epson LQ-1070 ESC/P 2")};
    r.paperFirst = 2400;
    r.paperSecond = 4000;
    return r;
}

}  // namespace

// The column widths add up to 144 characters (9+17+9+11+20+22+5+9+11+14+8+9), which is 9.6 inches
// at the 15 characters per inch set in request(). Adding or widening a column has to be weighed
// against that.
common::ReportRequest DailyTradeCheckList::showTRD() const {
    const trades::TradeCheckFilter f = filterOf(*ui_);
    report::Definition d;
    d.titleLines = {QStringLiteral("Trade Check List"), QStringLiteral("Exchange :- ") + f.exchange,
                    ui_->txtFromDate->text() + QStringLiteral(" To ") + ui_->txtToDate->text()};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col("tradeno", "Trade No", 9), col("orderno", "Order No", 17), col("trade_time", "Time", 9), col("clientcode", "Client", 11),
                 col("par_name", "Name", 20), col("securityname", "Contract", 22), col("BUYSELL", "B/S", 5),
                 col("Qty", "Qty", 9, report::Align::Right, "0"), col("tradeprice", "Price", 11, report::Align::Right, "0.00"),
                 col("Value", "Value", 14, report::Align::Right, "0.00"), col("userid", "User", 8), col("trn_brok", "Brok", 9, report::Align::Right, "0.00")};
    // Totals are named by field, not by heading, so this must stay equal to the first argument of
    // the column it sums.
    d.totals = {QStringLiteral("Value")};
    return request(trades::tradeCheckQuery(common::session().user, f, clearingMember()), d);
}

// The variant with contract-note numbers: it shows the net price and the note number and leaves
// out side, user and brokerage, for a width of 134 characters against 144 in showTRD. It has its
// own query, so a field added to one layout is not thereby available in the other.
common::ReportRequest DailyTradeCheckList::showTRD_new() const {
    const trades::TradeCheckFilter f = filterOf(*ui_);
    report::Definition d;
    d.titleLines = {QStringLiteral("Trade Check List"), ui_->txtFromDate->text() + QStringLiteral(" To ") + ui_->txtToDate->text()};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col("tradeno", "Trade No", 9), col("orderno", "Order No", 17), col("trade_time", "Time", 9), col("clientcode", "Client", 11),
                 col("par_name", "Name", 20), col("securityname", "Contract", 22), col("Qty", "Qty", 9, report::Align::Right, "0"),
                 col("netprice", "Net Price", 11, report::Align::Right, "0.00"), col("Value", "Value", 14, report::Align::Right, "0.00"),
                 col("contno", "Cont No", 12)};
    d.totals = {QStringLiteral("Value")};
    return request(trades::tradeCheckQueryNew(common::session().user, f, clearingMember()), d);
}

// The box is read at the time of the call, so ticking it changes the next output and not a report
// already shown.
common::ReportRequest DailyTradeCheckList::ticked() const { return ui_->chkContNo->isChecked() ? showTRD_new() : showTRD(); }

// Handles no errors of its own: an exception goes to the caller. Export calls it inside runAction
// for that reason, and another caller needs a similar guard.
void DailyTradeCheckList::TRDexp() { common::ExportReport(ticked(), common::ExportFormat::PaginatedText, 60, 15, false); }

void DailyTradeCheckList::View() {
    kit::runAction(this, [this] { kit::ShowReport(ticked(), QStringLiteral("Trade Check List"), true, this); });
}

void DailyTradeCheckList::DosPrint() {
    kit::runAction(this, [this] { common::DosPrint(ticked(), 60, 15, false); });
}

void DailyTradeCheckList::Export() {
    // The success message depends on the result of runAction, so it appears only when that reports
    // the export as done.
    if (kit::runAction(this, [this] { TRDexp(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
}

void DailyTradeCheckList::clientHelp() {
    if (!ui_->cmdF3->isEnabled()) return;
    const QString chosen = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
    // Nothing picked leaves the code and the name as they were.
    if (chosen.isEmpty()) return;
    ui_->txtClient->setText(chosen);
    // Setting the text from code raises no focus-out, so clientLeft does not run for it and the
    // name is looked up here.
    kit::guarded(this, [this] { ui_->txtClientName->setText(common::GetPartyName(ui_->txtClient->text())); });
}

void DailyTradeCheckList::symbolHelp() {
    if (!ui_->cmdF5->isEnabled()) return;
    // A result that is no map, or a map without this key, ends as an empty string, and the symbol
    // box then keeps its text.
    const QString symbol = kit::openByName(kSymbolHelp, this).toMap().value(QStringLiteral("V_symbol")).toString();
    if (!symbol.isEmpty()) ui_->txtSymbol->setText(symbol);
}

void DailyTradeCheckList::clientLeft() {
    kit::guarded(this, [this] {
        const QString code = ui_->txtClient->text().trimmed();
        if (code.isEmpty()) return;
        // The code is checked before the name is fetched, so an unknown one is refused and never
        // reaches the name lookup. An empty code has already returned above, since the client
        // filter may be left blank.
        if (!common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("invalid Client Code!"), ui::Icon::Information, ui_->txtClient);
        ui_->txtClientName->setText(common::GetPartyName(code));
    });
}
