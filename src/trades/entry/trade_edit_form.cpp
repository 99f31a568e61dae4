/*
 * Lists trades in a grid, lets them be entered, corrected, removed or given another client code,
 * and passes the outcome to saveTrades or replaceClientCode. The Book value chooses between a
 * staging table named from exchange and date and a fixed master table, and decides which controls,
 * checks and brokerage steps apply. After the constructor, showTrades turns the controls into a
 * ListingFilter and fills the grid, the grid's callbacks check and complete lines, and save hands
 * over lines and removals together. listed_, listedTable_ and removed_ tie the grid to the table
 * it was read from; forgetListing ends that tie.
 */
#include "trades/entry/trade_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/staging_name.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/openers.h"
#include "masters/contracts/windows/conthelp.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "trades/entry/edit_rights.h"
#include "trades/entry/line_brokerage.h"

namespace trades::entry {

namespace {

const QString kValidate = QStringLiteral("Validate");
const QString kClientHelp = QStringLiteral("clienthelp");

// Looked up in the session at each call instead of being kept, so every query here runs on the
// connection the session holds at that moment.
QSqlDatabase con() { return common::session().Con1; }
QString owner() { return common::session().user; }

// A width of 0 sets no maximum, so the layout may stretch the box; any other value is an upper
// limit in pixels, not a fixed size.
QLineEdit* box(QWidget* parent, const char* name, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (width) e->setMaximumWidth(width);
    return e;
}
QComboBox* list(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
QCheckBox* tick(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}
// textEdited comes from the user's typing and not from setText, so the setText inside does not
// call the handler again. setText moves the cursor to the end, hence the saved position: typing x
// after the second letter of ABCD leaves the cursor at 3, not at 5.
void upperCase(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

}  // namespace

// The order matters: load needs the widgets that build creates, and it runs before wire so that
// filling the exchange list and setting the date reach none of the change handlers connected
// there.
TradeEditForm::TradeEditForm(Book book, QWidget* parent, bool closeOut) : QWidget(parent), book_(book), closeOut_(closeOut) {
    build();
    kit::guarded(this, [this] { load(); });
    wire();
}

// symbol_, symbolHelp_, callPut_ and exAs_ are created for the AfterTransfer book alone, so code
// shared by both books has to test the pointer or the book before using them.
void TradeEditForm::build() {
    const bool after = book_ == Book::AfterTransfer;
    exchange_ = list(this, "Combo6");
    date_ = box(this, "Text10", 100);
    contract_ = box(this, "Text2");
    contractHelp_ = button(this, "Command1", QStringLiteral("..."));
    instrument_ = list(this, "Combo3");
    if (after) {
        symbol_ = box(this, "Text14");
        symbolHelp_ = button(this, "Command11", QStringLiteral("..."));
        callPut_ = list(this, "Combo5", {"CA", "PA", "CE", "PE", "ALL"});
        exAs_ = tick(this, "Check4", QStringLiteral("EX/AS Trades"));
    }
    client_ = box(this, "Text3", 100);
    clientHelp_ = button(this, "Command2", after ? QStringLiteral("F3") : QStringLiteral("..."));
    clientHelp_->setToolTip(QStringLiteral("CLient Help"));
    clientName_ = box(this, "Text4");
    clientName_->setReadOnly(true);
    userId_ = box(this, "Text13", 120);
    // Object names are not the same in both books: Text15 is this box before transfer but the
    // close rate box after it, and Check4 is the contract help tick before transfer but the EX/AS
    // tick after it. Anything that finds a widget by name must know the book.
    ctcl_ = box(this, after ? "Text16" : "Text15", 150);
    price_ = box(this, "Text12", 100);
    search_ = list(this, "Combo1", {"None", "TradeNo", "Qty", "TradePrice", "OrderNo", "UserId", "OrgClientId", "StrikePrice", "CTCLID"});
    searchValue_ = box(this, "Text9", 120);
    orderBy_ = list(this, "Combo2", {"Symbol-Time", "Symbol-ExpiryDate", "Trade Time"});
    nullClients_ = tick(this, "Check1", QStringLiteral("Show Null Client Codes"));
    cmAccount_ = tick(this, "Check2", QStringLiteral("Show CM A/c Transactions"));
    custodian_ = tick(this, "Check3", QStringLiteral("Custodian Trades"));
    fromCn_ = tick(this, after ? "Check5" : "Check4", QStringLiteral("Contract Help From CN File"));
    buyOnly_ = new QRadioButton(QStringLiteral("Buy Trxn"), this);
    buyOnly_->setObjectName(QStringLiteral("Option1"));
    saleOnly_ = new QRadioButton(QStringLiteral("Sale Trxn"), this);
    saleOnly_->setObjectName(QStringLiteral("Option2"));
    all_ = new QRadioButton(QStringLiteral("All"), this);
    all_->setObjectName(QStringLiteral("Option3"));
    // Radio buttons under one parent exclude each other, so exactly one side is chosen from the
    // start; filter() reads All as neither of the other two being checked.
    all_->setChecked(true);
    auto* table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("Grid1"));
    grid_ = new TradeGrid(table, book_);
    userBox_ = box(this, "Text5", 120);
    orgBox_ = box(this, "Text6", 120);
    buy_ = box(this, "Text7", 100);
    sale_ = box(this, "Text8", 100);
    closeRate_ = box(this, after ? "Text15" : "Text14", 100);
    replace_ = box(this, "Text1", 100);
    replaceHelp_ = button(this, "Command10", QStringLiteral("..."));
    replaceName_ = box(this, "Text11");
    replaceName_->setReadOnly(true);
    update_ = button(this, "Command8", QStringLiteral("&Update"));
    show_ = button(this, "Command3", QStringLiteral("Show/Add(F8)"));
    refresh_ = button(this, "Command5", QStringLiteral("&Refresh"));
    save_ = button(this, "Command6", QStringLiteral("Save(F9)"));
    delete_ = button(this, "Command7", QStringLiteral("&Delete"));
    exit_ = button(this, "Command4", after ? QStringLiteral("&Exit") : QStringLiteral("Exit"));
    for (QLineEdit* e : {date_, contract_, client_, userId_, ctcl_, price_, searchValue_, replace_}) upperCase(e);
    // Kept out of the loop above because the symbol box is missing before transfer and connecting
    // a null sender would fail.
    if (symbol_) upperCase(symbol_);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    top->addWidget(label(QStringLiteral("Exchange")), 0, 0);
    top->addWidget(exchange_, 0, 1);
    top->addWidget(label(QStringLiteral("Trade Date")), 1, 0);
    top->addWidget(date_, 1, 1);
    top->addWidget(label(QStringLiteral("Contract")), 1, 2);
    top->addWidget(contract_, 1, 3);
    top->addWidget(contractHelp_, 1, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {show_, refresh_, save_, delete_, exit_}) buttons->addWidget(b);
    top->addLayout(buttons, 1, 5, 1, 3);
    top->addWidget(label(QStringLiteral("Index")), 2, 0);
    top->addWidget(instrument_, 2, 1);
    if (symbol_) {
        top->addWidget(label(QStringLiteral("Symbol")), 2, 2);
        top->addWidget(symbol_, 2, 3);
        top->addWidget(symbolHelp_, 2, 4);
    }
    auto* ticks = new QVBoxLayout;
    // exAs_ is null before transfer, so the loop skips empty entries and the remaining ticks close
    // up without a gap.
    for (QCheckBox* c : {nullClients_, cmAccount_, custodian_, exAs_, fromCn_})
        if (c) ticks->addWidget(c);
    top->addLayout(ticks, 2, 5, 4, 1);
    auto* sides = new QVBoxLayout;
    for (QRadioButton* r : {all_, buyOnly_, saleOnly_}) sides->addWidget(r);
    top->addLayout(sides, 2, 6, 3, 1);
    top->addWidget(label(QStringLiteral("Client")), 3, 0);
    top->addWidget(client_, 3, 1);
    top->addWidget(clientHelp_, 3, 2);
    top->addWidget(clientName_, 3, 3);
    top->addWidget(label(QStringLiteral("User ID")), 4, 0);
    top->addWidget(userId_, 4, 1);
    top->addWidget(label(QStringLiteral("CTCL ID")), 4, 2);
    top->addWidget(ctcl_, 4, 3);
    top->addWidget(label(QStringLiteral("Trade Price")), 5, 0);
    top->addWidget(price_, 5, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label(QStringLiteral("Search")));
    searchRow->addWidget(search_);
    searchRow->addWidget(searchValue_);
    if (callPut_) {
        searchRow->addWidget(label(QStringLiteral("CALL/PUT")));
        searchRow->addWidget(callPut_);
    }
    searchRow->addWidget(label(QStringLiteral("Order By")));
    searchRow->addWidget(orderBy_);
    searchRow->addStretch();
    layout->addLayout(top);
    layout->addLayout(searchRow);
    layout->addWidget(table, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(label(QStringLiteral("User Id")));
    info->addWidget(userBox_);
    info->addWidget(label(QStringLiteral("Original Client ID")));
    info->addWidget(orgBox_);
    info->addWidget(label(QStringLiteral("Buy")));
    info->addWidget(buy_);
    info->addWidget(label(QStringLiteral("Sale")));
    info->addWidget(sale_);
    info->addWidget(label(after ? QStringLiteral("Close Rate Date") : QStringLiteral("Clos Rate Date")));
    info->addWidget(closeRate_);
    layout->addLayout(info);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->addWidget(label(QStringLiteral("Replace Code With")));
    replaceRow->addWidget(replace_);
    replaceRow->addWidget(replaceHelp_);
    replaceRow->addWidget(replaceName_);
    replaceRow->addWidget(update_);
    replaceRow->addStretch();
    layout->addLayout(replaceRow);

    // The menu items call the same methods as the buttons and add the F9 and F8 shortcuts. The
    // save item is kept in a member because load has to enable or disable it along with the
    // button; otherwise F9 would stay active for a user without the save right.
    QMenu* menu = kit::addMenu(this, after ? QStringLiteral("m_option") : QStringLiteral("m_options"), QStringLiteral("&Options"));
    saveItem_ = kit::addItem(this, menu, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { save(); });
    kit::addItem(this, menu, QStringLiteral("m_show"), QStringLiteral("Show/Add"), QKeySequence(Qt::Key_F8), [this] { showTrades(); });
}

// Sets the starting values and the user's rights. The grid is emptied last because emptyGrid reads
// the instrument type to decide whether the strike column is locked.
void TradeEditForm::load() {
    const bool after = book_ == Book::AfterTransfer;
    date_->setText(common::dateText(common::GetServerDate()));
    if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(exchange_);
    if (!after || closeOut_) exchange_->addItem(QStringLiteral("NFO"));
    // Editable comes before setCurrentText: an editable box takes any text, while a fixed list
    // ignores a text it does not contain. The session's exchange therefore shows even when it is
    // not among the items added above.
    exchange_->setEditable(true);
    exchange_->setCurrentText(common::session().exchange);
    db::Query q(con(), QStringLiteral("SELECT INSTRUMENT_TYPE FROM %1").arg(db::qualified(owner(), QStringLiteral("INSTRUMENTS"))));
    while (q.next()) instrument_->addItem(q.text(0));
    instrument_->setEditable(true);
    // SLB trades carry FUTSTK: on an SLB exchange the list starts on the type its trades have, so
    // a first listing of the day shows them; the derivatives exchanges start on FUTIDX.
    instrument_->setCurrentText(common::SegmentName(common::session().exchange) == QLatin1String("F&O") ? QStringLiteral("FUTIDX")
                                                                                                      : QStringLiteral("FUTSTK"));
    // A filled list starts on its first item, here CA, which would narrow the first listing to
    // that one type.
    if (callPut_) callPut_->setCurrentText(QStringLiteral("ALL"));
    const common::Session& s = common::session();
    // Rights are looked up under the security group when the session has one, otherwise under the
    // login user. The form title passed in differs by book, so one user can have different rights
    // in each. The save right covers the save button, its menu item and the code replacement; the
    // remove right covers delete.
    const EditRights rights =
        editRights(con(), owner(), after ? QStringLiteral("Trade Entry/Edit(After Transfer)") : QStringLiteral("Trade Edit (Before Transfer)"),
                   s.GroupSecurity.isEmpty() ? s.LoginUserId : s.GroupSecurity, s.IsAdminUser);
    save_->setEnabled(rights.save);
    saveItem_->setEnabled(rights.save);
    update_->setEnabled(rights.save);
    delete_->setEnabled(rights.remove);
    emptyGrid(10);
}

void TradeEditForm::wire() {
    connect(show_, &QPushButton::clicked, this, [this] { showTrades(); });
    // Empties the grid and returns the date to the server's date and the search and order to their
    // defaults. After transfer, the user id and CTCL filters keep their text and go on narrowing
    // the next listing.
    connect(refresh_, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            ref();
            date_->setText(common::dateText(common::GetServerDate()));
            for (QLineEdit* e : {contract_, client_, clientName_, searchValue_, price_}) e->clear();
            if (book_ == Book::BeforeTransfer) {
                userId_->clear();
                ctcl_->clear();
            }
            search_->setCurrentText(QStringLiteral("None"));
            orderBy_->setCurrentText(QStringLiteral("Symbol-Time"));
            if (callPut_) callPut_->setCurrentText(QStringLiteral("ALL"));
        });
    });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(update_, &QPushButton::clicked, this, [this] { updateCodes(); });
    connect(exit_, &QPushButton::clicked, this, [this] { window()->close(); });
    kit::escapeClicks(this, exit_);
    kit::enterMovesNext(this);

    // The two ticks exclude each other but may both be off. Each handler acts on being switched
    // on, so the switching off it causes in the other ends there and does not loop.
    connect(nullClients_, &QCheckBox::toggled, this, [this](bool on) { if (on) cmAccount_->setChecked(false); });
    connect(cmAccount_, &QCheckBox::toggled, this, [this](bool on) { if (on) nullClients_->setChecked(false); });
    // The custodian tick, the exchange and the date are what tradeTable() and the listing depend
    // on. The exchange and date boxes signal at every keystroke: the first change drops the
    // listing, and the following ones find listed_ false and return at once.
    connect(custodian_, &QCheckBox::toggled, this, [this] { forgetListing(); });
    connect(exchange_, &QComboBox::currentTextChanged, this, [this] { forgetListing(); });
    connect(date_, &QLineEdit::textChanged, this, [this] { forgetListing(); });
    kit::checkDateOnLeave(date_);
    if (book_ == Book::BeforeTransfer)
        kit::onFocusOut(date_, [this] {
            kit::guarded(this, [this] {
                if (!tradeDate().isValid()) return;
                // A day without an import gets its staging table, so trades can be entered.
                ensureStagingDay(con(), owner(), tradeTable());
                // Trades of a posted day are edited only after that day's posting is cancelled.
                if (!stagingDayPosted(con(), owner(), tradeTable(), tradeDate())) return;
                // The date goes back before the throw because nothing after it runs. The change of
                // text also drops a listing of the refused day through forgetListing.
                date_->setText(common::dateText(common::GetServerDate()));
                throw kit::Refusal(kValidate, QStringLiteral("Trades Posted for this Date! Posting to be cancelled for Editing!"),
                                   ui::Icon::Information, date_);
            });
        });
    // Connected to both directions of the tick: on looks up the latest price date, off clears it.
    connect(fromCn_, &QCheckBox::toggled, this, [this] { kit::guarded(this, [this] { closeRateHelp(); }); });
    kit::selectAllOnFocus(closeRate_);
    kit::checkDateOnLeave(closeRate_);
    // The name is looked up on leaving the box and not per keystroke, which would query for each
    // half-typed code. An empty code clears the name.
    kit::onFocusOut(client_, [this] {
        kit::guarded(this, [this] { clientName_->setText(client_->text().isEmpty() ? QString() : common::GetPartyName(client_->text())); });
    });
    kit::onFocusOut(replace_, [this] {
        kit::guarded(this, [this] {
            if (replace_->text().trimmed().isEmpty()) return replaceName_->clear();
            replace_->setText(replace_->text().trimmed().toUpper());
            if (!common::PartyExists(replace_->text()))
                throw kit::Refusal(kValidate, QStringLiteral("Client Code does not Exist!"), ui::Icon::Information, replace_);
            replaceName_->setText(common::GetPartyName(replace_->text()));
        });
    });
    // activated comes from the user's choice, even of the entry already current, and not from
    // setCurrentText. Picking the same type again therefore still runs instrumentTypeClicked,
    // which compares with the type last shown after transfer.
    connect(instrument_, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { instrumentTypeClicked(); }); });

    // The client help is opened by name, so its buttons are usable only if an opener is registered
    // under that name when the form is built.
    clientHelp_->setEnabled(kit::hasOpener(kClientHelp));
    replaceHelp_->setEnabled(kit::hasOpener(kClientHelp));
    connect(clientHelp_, &QPushButton::clicked, this, [this] {
        const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
        if (code.isEmpty()) return;
        client_->setText(code);
        kit::guarded(this, [this] { clientName_->setText(common::GetPartyName(client_->text())); });
    });
    // Unlike the client filter's help, which leaves its box alone on an empty pick, this one
    // clears both the code and the name, so no earlier replacement code stays behind.
    connect(replaceHelp_, &QPushButton::clicked, this, [this] {
        const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
        replace_->setText(code);
        kit::guarded(this, [this, code] { replaceName_->setText(code.isEmpty() ? QString() : common::GetPartyName(code)); });
    });
    connect(contractHelp_, &QPushButton::clicked, this, [this] {
        const auto choice = conthelp::pick(this, tradeDate());
        contract_->setText(choice ? choice->contract : QString());
    });
    if (symbolHelp_)
        connect(symbolHelp_, &QPushButton::clicked, this, [this] {
            if (const auto choice = symbolhelp::pick(this)) symbol_->setText(choice->symbol);
        });

    // ok starts as true, so when leaveCell ends in an exception that guarded handles, the grid is
    // told the cell may be left; only leaveCell's own false reports a refused entry.
    grid_->onLeaveCell = [this](int row, int col) {
        bool ok = true;
        kit::guarded(this, [&] { ok = leaveCell(row, col); });
        return ok;
    };
    // Set after transfer alone, since leaving a row does nothing but work out the brokerage, and
    // the other book has no brokerage step in this form.
    if (book_ == Book::AfterTransfer)
        grid_->onLeaveRow = [this](int row) { kit::guarded(this, [&] { leaveRow(row); }); };
    grid_->onKey = [this](int key) { kit::guarded(this, [&] { gridKey(key); }); };
    connect(grid_->table(), &QTableWidget::cellClicked, this, [this](int row, int) { kit::guarded(this, [&] { clickCell(row); }); });
    // The table counts its columns from 0 while the line's column constants count from 1, hence
    // the + 1. Blocks of code that hold back the table's signals do not get here and must call
    // showQty themselves if quantities changed.
    connect(grid_->table(), &QTableWidget::cellChanged, this, [this](int, int col) {
        if (col + 1 == QtyCol) showQty();
    });
}

QDate TradeEditForm::tradeDate() const { return common::dateOf(date_->text()); }

QString TradeEditForm::closeRateDate() const { return closeRate_->text().trimmed(); }

// Before transfer the name is built from exchange and date, so another day or exchange means
// another table. After transfer only the custodian tick chooses; exchange and date then act as
// filters on the rows.
QString TradeEditForm::tradeTable() const {
    if (book_ == Book::AfterTransfer) return custodian_->isChecked() ? QStringLiteral("FOCTRNMAST") : QStringLiteral("SLBTRNMAST");
    return common::stagingTableName(exchange_->currentText(), tradeDate());
}

// Without a listing it returns at once, so lines typed into an unlisted grid survive a change of
// date or exchange. The pending removals go too, as their row ids belong to the table that was
// listed.
void TradeEditForm::forgetListing() {
    // The grid belongs to the table, exchange and date it was listed from.
    if (!listed_) return;
    listed_ = false;
    emptyGrid(10);
    removed_.clear();
    showQty();
}

// The table's signals are held back during the reset, so the totals are not refreshed here; a
// caller that wants them current calls showQty or clears them. The strike column is open for
// option types alone.
void TradeEditForm::emptyGrid(int rows) {
    const QSignalBlocker block(grid_->table());
    grid_->reset(rows);
    const bool option = isOptionType(instrument_->currentText());
    for (int r = 0; r < rows; ++r) grid_->setLocked(r, StrikeCol, !option);
}

// Copies the controls into one value, so a listing works from a single reading of them. Fields
// whose control does not exist in this book keep the struct's defaults.
ListingFilter TradeEditForm::filter() const {
    ListingFilter f;
    f.book = book_;
    f.table = tradeTable();
    f.exchange = exchange_->currentText();
    f.tradeDate = tradeDate();
    f.contract = contract_->text().trimmed();
    f.instrumentType = instrument_->currentText();
    f.nullClients = nullClients_->isChecked();
    f.cmAccount = cmAccount_->isChecked();
    f.client = client_->text().trimmed();
    f.exAs = exAs_ && exAs_->isChecked();
    f.side = buyOnly_->isChecked() ? ListingFilter::Side::Buy : saleOnly_->isChecked() ? ListingFilter::Side::Sale : ListingFilter::Side::All;
    f.userId = userId_->text().trimmed();
    f.tradePrice = price_->text().trimmed();
    f.searchField = search_->currentText();
    f.searchValue = searchValue_->text().trimmed();
    f.ctclId = ctcl_->text().trimmed();
    if (symbol_) f.symbol = symbol_->text().trimmed();
    if (callPut_) f.callPut = callPut_->currentText();
    f.orderBy = orderBy_->currentText();
    f.closeOut = closeOut_;
    return f;
}

void TradeEditForm::showTrades() {
    kit::runAction(this, [this] {
        if (!tradeDate().isValid()) throw kit::Refusal(kValidate, QStringLiteral("Invalid Date"), ui::Icon::Information, date_);
        // A new listing brings deleted rows back into view, so removals not yet saved are
        // forgotten; otherwise the next save would delete rows the user sees in the grid.
        removed_.clear();
        const ListingFilter f = filter();
        QVector<TradeLine> lines;
        // A staging table may not exist yet for the day. The listing is then empty and the grid
        // still opens for entry. Where it exists, the row key is ensured first, because edits,
        // removals and clicks later address rows by that id.
        if (book_ == Book::AfterTransfer || db::tableExists(con(), owner(), f.table)) {
            if (book_ == Book::BeforeTransfer) ensureRowKey(con(), owner(), f.table);
            lines = listTrades(con(), owner(), f);
        }
        // At least ten rows, and at least one spare row below the listed ones: 3 lines give 10
        // rows, 9 lines give 10, and 12 lines give 13.
        emptyGrid(qMax(10, int(lines.size()) + 1));
        const QSignalBlocker block(grid_->table());
        // With nothing listed, the first row gets its option type choices from the instrument
        // list; listed rows get them from their own option type instead.
        if (lines.isEmpty()) {
            const OptionCell o = optionCell(f.instrumentType);
            grid_->setChoices(0, OptionTypeCol, o.choices);
            grid_->setText(0, OptionTypeCol, o.value);
        }
        for (int r = 0; r < lines.size(); ++r) {
            grid_->setLine(r, lines[r]);
            const OptionCell o = listedOptionCell(lines[r].at(OptionTypeCol));
            grid_->setChoices(r, OptionTypeCol, o.choices);
            grid_->setLocked(r, OptionTypeCol, o.locked);
            // The trade and order details of a listed row are locked; rows beyond the listed ones
            // are not touched by this loop.
            for (int c = TradeNoCol; c <= OrderTimeCol; ++c) grid_->setLocked(r, c, true);
        }
        // Taken from the filter that was used and not read from the controls again. save,
        // updateCodes and clickCell go back to listedTable_, and instrumentTypeClicked compares
        // with the shown type.
        shownInstrumentType_ = f.instrumentType;
        listedTable_ = f.table;
        listed_ = true;
        showQty();
    });
}

// Adds up all lines in the grid, typed ones included, so the totals follow unsaved changes and
// removals.
void TradeEditForm::showQty() {
    const Totals t = quantityTotals(grid_->lines());
    buy_->setText(t.buy);
    sale_->setText(t.sale);
}

// Clears the grid and the pending removals after a save, a code replacement or a refresh. listed_
// and listedTable_ stay, so lines typed afterwards are still saved to the table last listed until
// exchange, date or custodian changes.
void TradeEditForm::ref() {
    emptyGrid(10);
    for (QLineEdit* e : {replace_, userBox_, orgBox_, buy_, sale_, replaceName_}) e->clear();
    removed_.clear();
    if (book_ == Book::BeforeTransfer) instrument_->setEnabled(true);
}

// Fills a line's defaults from the instrument type, either on leaving the client cell or on F3. F3
// does not change the option cell's lock but opens the strike for option types.
void TradeEditForm::startLine(int row, bool fromF3) {
    const OptionCell o = optionCell(instrument_->currentText());
    if (!fromF3) grid_->setLocked(row, OptionTypeCol, o.locked);
    if (fromF3 && !o.locked) grid_->setLocked(row, StrikeCol, false);
    grid_->setChoices(row, OptionTypeCol, o.choices);
    // An existing option type survives in one case: F3 after transfer on a row that has one. A row
    // with CE keeps CE there, while before transfer it gets the default of the current instrument
    // type.
    if (!fromF3 || book_ == Book::BeforeTransfer || grid_->text(row, OptionTypeCol).isEmpty()) grid_->setText(row, OptionTypeCol, o.value);
    grid_->setText(row, TradeTypeCol, QStringLiteral("OPEN"));
    // A listed line keeps its exercise or assignment status.
    if (!grid_->line(row).listed() || grid_->text(row, StatusCol).isEmpty()) grid_->setText(row, StatusCol, QStringLiteral("11"));
}

// Checks and completes a cell on leaving it. False means the entry was refused, blanked and
// reported in a message; true means the move may go on. The totals are refreshed on the accepted
// path.
bool TradeEditForm::leaveCell(int row, int col) {
    const QString text = grid_->text(row, col).trimmed();
    // Rows count from 0, so with 10 rows this is row 8: once a client is entered there, an
    // eleventh row is added and entry can go on without running out of rows. The new row gets the
    // same strike lock as emptyGrid gives.
    if (col == ClientCol && row == grid_->rowCount() - 2 && !text.isEmpty()) {
        grid_->addRow();
        grid_->setText(grid_->rowCount() - 1, StatusCol, QStringLiteral("11"));
        grid_->setLocked(grid_->rowCount() - 1, StrikeCol, !isOptionType(instrument_->currentText()));
    }
    if (col == ClientCol) {
        if (!text.isEmpty() && !common::PartyExists(text)) {
            grid_->setText(row, ClientCol, QString());
            ui::message(this, kValidate, QStringLiteral("Invalid Client Code!"));
            return false;
        }
        if (!text.isEmpty()) grid_->setText(row, ClientNameCol, common::GetPartyName(text));
        conthelp::instance().v_cont.clear();
        // Defaults are set only while the contract is empty, so going back to correct the client
        // of a filled line does not reset its option type.
        if (!text.isEmpty() && grid_->text(row, ContractCol).isEmpty()) startLine(row, false);
    }
    if (col == ContractCol && !text.isEmpty()) {
        const QString name = text.toUpper();
        // The name is compared in upper case and written back that way, so a contract typed in
        // small letters is found and stored like the others.
        if (!db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE CONTNAME = ?").arg(db::qualified(owner(), QStringLiteral("CONTRACTS"))),
                        {name})) {
            grid_->setText(row, ContractCol, QString());
            ui::message(this, kValidate, QStringLiteral("Invalid Contract Name!"));
            return false;
        }
        grid_->setText(row, ContractCol, name);
    }
    if (book_ == Book::AfterTransfer && (col == QtyCol || col == PriceCol) && !grid_->text(row, QtyCol).isEmpty()) {
        // The status is set before the brokerage, because lineBrokerage reads the whole line back
        // from the grid.
        if (exAs_->isChecked()) grid_->setText(row, StatusCol, exerciseFlag(grid_->text(row, QtyCol)));
        lineBrokerage(row);
    }
    // Comes after the brokerage, which may already have filled the net price. An empty or zero net
    // price takes the trade price, so price 102.50 with no net gives 102.50, while a net of 101
    // stays as it is.
    if (col == PriceCol && (grid_->text(row, NetPriceCol).isEmpty() || db::decimalFromText(cellNumber(grid_->text(row, NetPriceCol))) == 0))
        grid_->setText(row, NetPriceCol, cellNumber(grid_->text(row, PriceCol)));
    showQty();
    return true;
}

// Works on a copy of the line, so when calcLineBrokerage refuses an option contract without a lot
// size, the grid keeps its old figures. An empty flag means the client has no row, and nothing is
// calculated.
void TradeEditForm::lineBrokerage(int row) {
    const QString code = grid_->text(row, ClientCol).trimmed();
    const QString flag = strikePremiumFlag(con(), owner(), code);
    if (flag.isEmpty()) return;
    TradeLine l = grid_->line(row);
    calcLineBrokerage(con(), owner(), {exchange_->currentText(), code, tradeDate(), flag}, l);
    const QSignalBlocker block(grid_->table());
    // These are the columns calcLineBrokerage may write; one it left alone is written back with
    // its old text. Quantity is not among them, so holding back the signals leaves the totals
    // correct.
    for (int c : {BrokCol, NetPriceCol, BrokRecalCol, BrokRoundCol, BrokOldCol}) grid_->setText(row, c, l.at(c));
}

// Calculates again for the whole row, because a client or contract changed after the quantity was
// entered does not trigger the brokerage in leaveCell.
void TradeEditForm::leaveRow(int row) {
    if (!grid_->text(row, ContractCol).trimmed().isEmpty()) lineBrokerage(row);
}

void TradeEditForm::gridKey(int key) {
    const int row = grid_->currentRow();
    if (row < 0) return;
    if (key == Qt::Key_F4 && grid_->currentCol() == ContractCol) {
        const QString type = instrument_->currentText();
        // With a close rate date and an option type, F4 offers the contracts of that day's prices
        // and fills contract, option type and strike together, then moves to the quantity. Closing
        // this help without a choice does not open the plain one, which sets the contract alone.
        if ((type == QLatin1String("OPTIDX") || type == QLatin1String("OPTSTK")) && !closeRateDate().isEmpty()) {
            if (const auto c = conthelp::pickDailyPrice(this, closeRateDate(), type)) {
                grid_->setText(row, ContractCol, c->contract);
                grid_->setText(row, OptionTypeCol, c->optionType);
                grid_->setText(row, StrikeCol, db::decimalToText(db::decimalFromDouble(c->strike)));
                grid_->setCurrent(row, QtyCol);
            }
        } else if (const auto c = conthelp::pick(this, tradeDate(), type)) {
            grid_->setText(row, ContractCol, c->contract);
        }
    } else if (key == Qt::Key_F3 && grid_->currentCol() == ClientCol) {
        if (kit::hasOpener(kClientHelp)) {
            const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
            if (!code.isEmpty()) grid_->setText(row, ClientCol, code);
        }
        // Runs even if no client was picked or no client help is registered, so F3 also serves to
        // set the line's defaults.
        startLine(row, true);
    }
}

void TradeEditForm::clickCell(int row) {
    const TradeLine l = grid_->line(row);
    if (!l.listed()) return;
    // Reads from the table the rows were listed from, since a row id has meaning only there. The
    // grid holds the id as text, hence the cast to bigint.
    db::Query q(con(), QStringLiteral("SELECT USERID, ORGCLIENTID FROM %1 WHERE ROWID = CAST(? AS bigint)").arg(db::qualified(owner(), listedTable_)),
                {l.at(RowIdCol)});
    if (!q.next()) return;
    if (!q.isNull(0)) userBox_->setText(q.text(0));
    if (!q.isNull(1)) orgBox_->setText(q.text(1));
}

// Before transfer any choice empties the grid to a single row; after transfer a listing stays when
// its own type is chosen again.
void TradeEditForm::instrumentTypeClicked() {
    const QString type = instrument_->currentText();
    contract_->clear();
    if (book_ == Book::BeforeTransfer) emptyGrid(1);
    else if (type != shownInstrumentType_) emptyGrid(10);
    // Needed for the grid that was kept: the locks must follow the chosen type there too. The type
    // is then passed to the contract help through its shared instance.
    for (int r = 0; r < grid_->rowCount(); ++r) grid_->setLocked(r, StrikeCol, !isOptionType(type));
    conthelp::instance().V_INS_TYPE = type;
}

// Finds the latest day with prices for the exchange. A price row without an exchange counts as
// NFO, and so does an empty exchange box. max over no rows gives null, which leaves the date
// empty, and F4 then falls back to the plain contract help.
void TradeEditForm::closeRateHelp() {
    if (!fromCn_->isChecked()) return closeRate_->clear();
    const QVariant last = db::scalar(con(), QStringLiteral("SELECT max(WDATE) FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ?")
                                                .arg(db::qualified(owner(), QStringLiteral("FODAILYPRICE"))),
                                     {exchange_->currentText().isEmpty() ? QStringLiteral("NFO") : exchange_->currentText()});
    closeRate_->setText(last.isNull() ? QString() : common::dateText(last.toDate()));
}

// Nothing is deleted in the database here. A listed row is remembered by its id and the version it
// was listed with, and goes out with the next save; a row that was merely typed just disappears.
void TradeEditForm::deleteRow() {
    kit::runAction(this, [this] {
        const int row = grid_->currentRow();
        if (row < 0) return;
        // Read before removeRow, after which the same index would give the following line.
        const TradeLine l = grid_->line(row);
        if (l.listed()) removed_ << RowRef{l.at(RowIdCol), l.version};
        const QSignalBlocker block(grid_->table());
        grid_->removeRow(row);
        showQty();
    });
}

void TradeEditForm::save() {
    // F9 and the menu come here as well as the button, so the button's state, set from the user's
    // rights, is checked for all of them.
    if (!save_->isEnabled()) return;
    kit::runAction(this, [this] {
        SaveRequest r;
        r.book = book_;
        // Rows carry ids of the listed table, so it takes precedence; with nothing listed, the
        // table follows from the current exchange, date and custodian tick.
        r.table = listed_ ? listedTable_ : tradeTable();
        r.exchange = exchange_->currentText();
        r.tradeDate = tradeDate();
        r.custodian = custodian_->isChecked();
        r.userId = common::session().LoginUserId;
        r.lines = grid_->lines();
        r.removed = removed_;
        r.closeOut = closeOut_;
        // Trades may be entered without a listing first, so the day's table and its row key are
        // made sure of here before saveTrades writes to them.
        if (book_ == Book::BeforeTransfer) {
            ensureStagingDay(con(), owner(), r.table);
            ensureRowKey(con(), owner(), r.table);
        }
        // The question is passed as a callback, so saveTrades decides when to ask it. If nothing
        // was saved, the grid and the pending removals stay for another try; after a save, ref
        // clears both, so no removal is sent twice.
        const SaveResult result = saveTrades(con(), owner(), r, [this] {
            return ui::message(this, QStringLiteral("Confirmation"), QStringLiteral("Save These Entries?"), ui::Icon::Question,
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        });
        if (result.saved) ref();
    });
}

// Replaces the code on the listed rows still in the grid, not on everything the filter could
// match. Typed lines have no row id and are left out, as are rows already removed from the grid.
void TradeEditForm::updateCodes() {
    if (replace_->text().trimmed().isEmpty()) return;
    kit::runAction(this, [this] {
        ReplaceRequest r;
        r.table = listed_ ? listedTable_ : tradeTable();
        r.exchange = exchange_->currentText();
        r.tradeDate = tradeDate();
        r.userId = common::session().LoginUserId;
        r.newCode = replace_->text();
        for (const TradeLine& l : grid_->lines())
            if (l.listed()) r.rows << RowRef{l.at(RowIdCol), l.version};
        if (!ui::askYesNo(this, QStringLiteral("Confirm"),
                          QStringLiteral("Replace the client code of %1 listed trades with %2?").arg(r.rows.size()).arg(r.newCode.toUpper())))
            return;
        const int count = replaceClientCode(con(), owner(), r);
        ui::message(this, QStringLiteral("Message"), QString::number(count) + QStringLiteral(" Codes Updated!"));
        // Empties the grid because its rows still show the old codes and the versions from before
        // the update; the user lists again to go on. Unsaved changes in the grid go with it.
        ref();
    });
}

}  // namespace trades::entry
