/*
 * Shows one client's ledger merged with the entries of other segment databases, and prints, mails
 * or exports it. load() stores a link for each segment the installation has, and choice() adds a
 * segment when its box is ticked and its link is not empty. Show, Print and Mail share one path:
 * checkedChoice() verifies client and dates, SetFlag() fills SelectionFlag, and
 * ledgers::buildCombinedLedger() does the work, after which the flag is cleared. The hidden key
 * column ties a grid row to its entry for the drill-down, the user shown on hover and the deletion
 * of an interest posting. That deletion takes two steps: a mouse release stores the row's key, and
 * the menu item uses it up.
 */
#include "reports/ledgers/ClFinLed_New_Cap.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/output/mail_output.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/ledgers/client_ledger.h"
#include "reports/ledgers/ledger_drill.h"
#include "reports/ledgers/ledger_sheet.h"
#include "reports/ledgers/ledger_window.h"
#include "reports/queries/query_clauses.h"
#include "ui_ClFinLed_New_Cap.h"

namespace {

const QString kClientHelp = QStringLiteral("clienthelp");
// Grid layout: 0 Date, 1 Narration, 2 Bill No, 3 Value Date, 4 SettNo, 5 Qty, 6 Rate, 7 Debit, 8
// Credit, 9 Net, 10 key. The labels and widths in emptyGrid(), the resize shares in eventFilter()
// and the cells in fillGrid() all count on these positions.
constexpr int kColumns = 11;
constexpr int kMinRows = 15;
constexpr int kBillColumn = 2;
constexpr int kValueDateColumn = 3;
// The key is text taken over as the ledger gives it. It may belong to an entry of another segment,
// so it must not be read as a plain row number.
constexpr int kKeyColumn = 10;

// Being void, it lets a handler refuse and leave with "return validate(...)".
void validate(QWidget* parent, const QString& text, QWidget* focus = nullptr) {
    ui::message(parent, QStringLiteral("Validate"), text, ui::Icon::Information);
    if (focus) focus->setFocus();
}

}  // namespace

ClFinLed_New_Cap::ClFinLed_New_Cap(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ClFinLed_New_Cap>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->Combo2->addItems(ledgers::combinedSelections());
    ui_->Combo2->setCurrentIndex(-1);
    ui_->Combo3->addItems({QStringLiteral("Date"), QStringLiteral("Narration"), QStringLiteral("Value Date"),
                           QStringLiteral("Bill No"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    ui_->Combo1->setEnabled(false);
    ui_->Grid1->verticalHeader()->setVisible(false);
    // Without mouse tracking Qt emits cellEntered only while a button is held, and the hover
    // handling in wire() would not follow the free pointer.
    ui_->Grid1->setMouseTracking(true);
    ui_->Grid1->setWordWrap(false);
    wire();
    kit::guarded(this, [this] { load(); });
}

// Placed here, where the Ui class is complete, because the unique_ptr member must be able to
// delete it.
ClFinLed_New_Cap::~ClFinLed_New_Cap() = default;

ClFinLed_New_Cap* ClFinLed_New_Cap::open(QWidget* parent) { return kit::open<ClFinLed_New_Cap>(parent, kit::modeless); }

void ClFinLed_New_Cap::load() {
    ui_->Combo3->setCurrentText(QStringLiteral("Date"));
    // Creates the columns first, so that the Value Date column can be hidden below.
    emptyGrid();
    const ledgers::ClientLedgerSetup s = ledgers::clientLedgerSetup();
    if (s.from.isValid()) ui_->Text11->setText(common::dateText(s.from));
    if (s.to.isValid()) ui_->Text12->setText(common::dateText(s.to));
    ui_->Grid1->setColumnHidden(kValueDateColumn, !s.showValueDate);
    // The first row is enough, as the title needs one company name; if the table has no row, the
    // title stays as it was.
    db::Query company(common::session().Con1, QStringLiteral("SELECT COMPANY FROM %1 LIMIT 1").arg(reports::tab("PARA")));
    if (company.next()) setWindowTitle(QStringLiteral("Client Financial Ledger(") + company.text(0) + QStringLiteral(")"));
    ui_->Combo4->clear();
    ui_->Combo4->addItems(s.settlements);
    ui_->Combo4->setCurrentIndex(-1);
    ui_->Combo4->setEditText(QString());
    const ledgers::SegmentLinks links = ledgers::segmentLinks();
    // The links are kept for the life of the window, and an empty one stands for a segment that is
    // not available. choice() tests them on every action, so a ticked box without a link does no
    // harm.
    CurrencyLink = links.currency;
    CommodityLink = links.commodity;
    BseFoLink = links.bseFo;
    // registryGap opens the sentence and the text added here begins with its full stop, so the gap
    // should come without closing punctuation.
    if (!links.registryGap.isEmpty())
        ui::message(this, QStringLiteral("Message"),
                    links.registryGap + QStringLiteral(". Until then the ledger shows no other segment database's entries."),
                    ui::Icon::Warning);
    // The currency box is ticked in advance only where there is a currency link to follow.
    if (ledgers::companyIs("QUINT*") && !CurrencyLink.isEmpty()) ui_->Check4->setChecked(true);
    if (ledgers::companyIs("JORVINA*")) ui_->Check3->setChecked(false);
}

void ClFinLed_New_Cap::wire() {
    kit::enterMovesNext(this);
    // Key presses and the resize arrive at the grid itself, but mouse releases arrive at its
    // viewport. The same filter is therefore installed a second time further down, and
    // eventFilter() tells the two apart by the watched object.
    ui_->Grid1->installEventFilter(this);
    ui::typeCapitals(ui_->Text1);
    for (QLineEdit* box : {ui_->Text1, ui_->Text11, ui_->Text12}) kit::selectAllOnFocus(box);
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { checkClient(); }); });
    for (QLineEdit* box : {ui_->Text11, ui_->Text12})
        kit::onFocusOut(box, [this, box] {
            // Leaving an empty date box is allowed here, although checkDate() itself refuses an
            // empty text when an action runs.
            if (!box->text().isEmpty()) checkDate(box);
        });
    connect(ui_->Combo3, &QComboBox::activated, this, [this] { orderChosen(); });
    connect(ui_->Command2, &QPushButton::clicked, this, &ClFinLed_New_Cap::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &ClFinLed_New_Cap::Command3_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, &ClFinLed_New_Cap::Command4_Click);
    connect(ui_->Command6, &QPushButton::clicked, this, &ClFinLed_New_Cap::Command6_Click);
    connect(ui_->Command7, &QPushButton::clicked, this, &ClFinLed_New_Cap::Command7_Click);
    ui_->Grid1->viewport()->installEventFilter(this);
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] { kit::guarded(this, [this] { pickClient(); }); });

    // The bill windows get the entry's exchange as the client ledger hands it.
    const ledgers::DrillGrid drill{ui_->Grid1, kKeyColumn, false, nullptr};
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this, drill](int row, int column) {
        ledgers::drillDown(this, drill, ui_->Text1->text().trimmed(), row, column);
    });
    // The user is looked up each time the pointer enters a cell, so showModifier() has to stay
    // quiet when a lookup fails.
    connect(ui_->Grid1, &QTableWidget::cellEntered, this, [this, drill](int row, int column) {
        showModifier(row);
        ledgers::markHover(drill, row, column);
    });

    QMenu* options = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_chelp"), QStringLiteral("Client Help"), Qt::Key_F3, [this] {
        if (ui_->Command1->isEnabled()) ui_->Command1->click();
    });
    kit::addItem(this, options, QStringLiteral("m_show"), QStringLiteral("Show"), Qt::Key_F8, [this] { ui_->Command2->click(); });
    kit::addItem(this, options, QStringLiteral("m_refresh"), QStringLiteral("Refresh"), Qt::Key_F2,
                 [this] { ui_->Command3->click(); });
    // F12 prints as the button does, so the key its caption names works.
    kit::addItem(this, options, QStringLiteral("m_print"), QStringLiteral("Print"), Qt::Key_F12, [this] {
        if (ui_->Command4->isEnabled()) ui_->Command4->click();
    });
    // The summaries' windows are not part of this system: their items stay, disabled.
    const struct {
        // A null-terminated name and caption per item, and an optional key: the last entry gives
        // an empty sequence and so has no shortcut.
        const char* name;
        const char* caption;
        QKeySequence key;
    } summaries[] = {{"m_outstanding", "OutStanding Trxn.", Qt::Key_F5},
                     {"m_pendingchq", "Pending Cheques", Qt::Key_F6},
                     {"m_groupsummary", "Group Financial Summary", Qt::Key_F7},
                     {"m_jobbdelv", "Jobb/Delv. Summary", {}}};
    // The empty callbacks are never reached from the menu or by key, because Qt does not trigger a
    // disabled action.
    for (const auto& s : summaries)
        kit::addItem(this, options, QLatin1String(s.name), QLatin1String(s.caption), s.key, [] {})->setEnabled(false);
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { ui_->Command5->click(); });
    for (const auto& [name, caption] : {std::pair{"m_missingchq", "Missing Cheques"}, std::pair{"m_finsummary", "Fin. Summary"},
                                        std::pair{"m_datewise", "Datewise Summary"}})
        kit::addBarItem(this, QLatin1String(name), QLatin1String(caption), [] {})->setEnabled(false);
    // Kept in a member because buttonReleased() pops this menu up at the pointer.
    intDel_ = kit::addMenu(this, QStringLiteral("menu_pop"), QStringLiteral("Int Del"));
    // Del_IntPost() repeats the login and row checks itself, so it does not depend on how the menu
    // was opened.
    kit::addItem(this, intDel_, QStringLiteral("m_men_pop"), QStringLiteral("Delete This Posting"), {}, [this] { Del_IntPost(); });
    kit::addBarItem(this, QStringLiteral("m_exptoexcel"), QStringLiteral("Export to Excel"), [this] { exportToExcel(); });
}

// Labels go with the cells when clear() runs and are set again each time. The eleventh label is
// empty because its column is hidden.
void ClFinLed_New_Cap::emptyGrid() {
    QTableWidget* g = ui_->Grid1;
    g->clear();
    g->setColumnCount(kColumns);
    g->setRowCount(kMinRows);
    g->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Narration"), QStringLiteral("Bill No"),
                                  QStringLiteral("Value Date"), QStringLiteral("SettNo"), QStringLiteral("Qty"),
                                  QStringLiteral("Rate"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                                  QStringLiteral("Net"), QString()});
    g->setColumnHidden(kKeyColumn, true);
    const int charWidth = g->fontMetrics().averageCharWidth();
    // Widths in characters, one per column; the loop below runs to kColumns, so a new column needs
    // an entry here. With characters 7 pixels wide, Date gets (11 + 2) * 7 = 91 pixels and
    // Narration (20 + 2) * 7 = 154.
    const int widths[] = {11, 20, 11, 11, 7, 7, 7, 11, 11, 11, 13};
    // A character's width of margin on each side, so a full date fits its 11 characters.
    for (int c = 0; c < kColumns; ++c) g->setColumnWidth(c, (widths[c] + 2) * charWidth);
}

// Enter is consumed here. A mouse release and a resize are acted on and then passed to the base
// class, so the grid still does its own work with them.
bool ClFinLed_New_Cap::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->Grid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter opens the active cell's document, as a click on it does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Emitting the grid's own signal sends the key press through the same drillDown()
            // connection as a click, so the two cannot drift apart.
            emit ui_->Grid1->cellClicked(ui_->Grid1->currentRow(), ui_->Grid1->currentColumn());
            return true;
        }
    }
    if (watched == ui_->Grid1->viewport() && e->type() == QEvent::MouseButtonRelease) buttonReleased(static_cast<QMouseEvent*>(e));
    if (watched == ui_->Grid1 && e->type() == QEvent::Resize) {
        // Narration, Bill No, Debit, Credit and Net keep their share of the grid's width.
        QTableWidget* g = ui_->Grid1;
        // Pixels become twips at 15 to the pixel, so 900 pixels make 13500.
        const double twipsWide = g->viewport()->width() * 15.0;
        const int charWidth = g->fontMetrics().averageCharWidth();
        const QList<std::pair<int, double>> shares = {{1, 790.75}, {2, 1100.81}, {7, 1200.81}, {8, 1200.81}, {9, 1000.84}};
        // With 13500 twips and characters 7 pixels wide, Narration gets 13500 / 790.75 * 7 = 119
        // pixels and Debit 13500 / 1200.81 * 7 = 78, fractions dropped. The columns not listed
        // keep the character widths from emptyGrid().
        for (const auto& [column, ratio] : shares) g->setColumnWidth(column, int(twipsWide / ratio * charWidth));
    }
    return QWidget::eventFilter(watched, e);
}

// Returns false only for a code that names no party, after telling the operator. An empty box
// passes and changes nothing, so callers that need a client test for that first.
bool ClFinLed_New_Cap::checkClient() {
    QString code = ui_->Text1->text().trimmed();
    if (code.isEmpty()) return true;
    code = code.toUpper();
    ui_->Text1->setText(code);
    if (!common::PartyExists(code)) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
        // Once emptied, the box passes this check, so the operator is not held in it by repeated
        // messages.
        ui_->Text1->clear();
        ui_->Text1->setFocus();
        return false;
    }
    ui_->Text2->setText(common::GetPartyName(code));
    const std::optional<ledgers::AccountContact> contact = ledgers::accountContact(code);
    // A party without a contact record gets a blank phone and no warning, and is still accepted.
    ui_->Label19->setText(contact ? contact->phone : QString());
    // This is a warning and not a refusal: the method goes on to return true, so a disabled
    // client's ledger can still be shown.
    if (contact && contact->disabled)
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("This Client Code is Disabled"), ui::Icon::Critical);
    return true;
}

// Works on a copy and writes the normalised text back only if it was accepted, so a wrong entry
// stays in the box for correction. An empty text is refused too.
bool ClFinLed_New_Cap::checkDate(QLineEdit* box) {
    QString text = box->text();
    if (text.isEmpty() || !common::NormalizeDateText(text)) {
        validate(this, QStringLiteral("Invalid Date!"), box);
        return false;
    }
    box->setText(text);
    return true;
}

void ClFinLed_New_Cap::pickClient() { ledgers::pickLedgerClient(this, ui_->Text1, ui_->Text2); }

void ClFinLed_New_Cap::orderChosen() { ledgers::orderChosen(ui_->Combo3, ui_->Combo1); }

// If the text has no code, SelectionFlag keeps its value, which is normally empty because each
// action clears it at its end.
void ClFinLed_New_Cap::SetFlag() {
    const QString code = ledgers::combinedSelectionCode(ui_->Combo2->currentText());
    if (!code.isEmpty()) SelectionFlag = code;
}

// Reads SelectionFlag without setting it, so each caller runs SetFlag() beforehand.
ledgers::CombinedLedgerChoice ClFinLed_New_Cap::choice() const {
    ledgers::CombinedLedgerChoice c;
    c.client = ui_->Text1->text().trimmed();
    c.from = common::dateOf(ui_->Text11->text());
    c.to = common::dateOf(ui_->Text12->text());
    c.settlement = ui_->Combo4->currentText().trimmed();
    c.selection = SelectionFlag;
    c.orderBy = ui_->Combo3->currentText();
    c.direction = ui_->Combo1->currentText();
    c.search = ui_->Text13->text().trimmed();
    c.realDateBasis = ui_->Check1->isChecked();
    // Ticking the box leaves zero entries out here, while the client ledger's box of the same name
    // passes includeZero. Code carried from one window to the other has to turn the sense round.
    c.excludeZero = ui_->Check2->isChecked();
    c.showMargin = ui_->Check3->isChecked();
    // The boxes are read per action; a link the installation lacks adds nothing.
    if (ui_->Check4->isChecked() && !CurrencyLink.isEmpty()) c.others << ledgers::OtherSegment{ledgers::Segment::Currency, CurrencyLink};
    // The segments are added in a fixed order, whichever box was ticked first. With Check4 and
    // Check5 ticked and both links set, others holds Currency and then BseFo.
    if (ui_->Check6->isChecked() && !CommodityLink.isEmpty())
        c.others << ledgers::OtherSegment{ledgers::Segment::Commodity, CommodityLink};
    if (ui_->Check5->isChecked() && !BseFoLink.isEmpty()) c.others << ledgers::OtherSegment{ledgers::Segment::BseFo, BseFoLink};
    return c;
}

// Expects checked boxes and leaves SelectionFlag for the caller to clear.
void ClFinLed_New_Cap::ShowFin() {
    SetFlag();
    fillGrid(ledgers::buildCombinedLedger(choice()));
}

void ClFinLed_New_Cap::fillGrid(const ledgers::CombinedLedger& l) {
    ui_->Text6->setText(db::decimalToText(l.opening, 2));
    QList<QStringList> rows;
    for (const ledgers::CombinedLedgerRow& r : l.rows)
        rows << QStringList{common::dateText(r.date),       r.narration,
                            r.billNo,                       common::dateText(r.valueDate),
                            r.settlement,                   db::decimalToText(r.qty, 0),
                            db::decimalToText(r.rate),      db::decimalToText(r.debit, 2),
                            db::decimalToText(r.credit, 2), db::decimalToText(r.net, 2),
                            r.key};
    // The setting from load() is held only in the column's hidden state, so it is saved before the
    // rebuild and restored after the fill.
    const bool valueDateHidden = ui_->Grid1->isColumnHidden(kValueDateColumn);
    emptyGrid();
    kit::GridSpec spec;
    spec.minRows = kMinRows;
    spec.readOnly = true;
    spec.numericColumns = {5, 6, 7, 8, 9};
    spec.stretchLast = false;
    kit::fillGrid(ui_->Grid1, rows, spec);
    ui_->Grid1->setColumnHidden(kValueDateColumn, valueDateHidden);
    ui_->Grid1->setColumnHidden(kKeyColumn, true);
    // Built in the order of the ledger rows, since each mark is matched to the grid row at the
    // same position.
    QList<ledgers::RowMarks> marks;
    for (const ledgers::CombinedLedgerRow& r : l.rows) marks << ledgers::RowMarks{r.realised, r.openable};
    ledgers::markRows(ui_->Grid1, kBillColumn, marks);
    ui_->Text9->setText(db::decimalToText(l.totalCredit));
    ui_->Text8->setText(db::decimalToText(l.totalDebit));
    ui_->Text10->setText(db::decimalToText(l.netBalance, 2));
    // These two balances are optional. When the ledger carries none, the box keeps its present
    // text and is not blanked.
    if (l.mtmBalance) ui_->Text3->setText(*l.mtmBalance);
    if (l.marginBalance) ui_->Text5->setText(*l.marginBalance);
    ui_->Text7->setText(db::decimalToText(l.closing, 2));
    ui_->Label20->setText(l.closingWord);
}

// Runs inside a signal handler that fires as the pointer moves, and exceptions must not travel out
// through Qt's signal delivery. The key from the hidden column names the entry whose user is
// shown.
void ClFinLed_New_Cap::showModifier(int row) {
    // A failed read leaves the box as it was: the pointer moves on, nothing is shown.
    try {
        ui_->Text16->setText(ledgers::entryUser(kit::cell(ui_->Grid1, row, kKeyColumn)));
    } catch (const std::exception&) {
    }
}

// The common gate for Show, Print and Mail. By the time it returns false the operator has already
// seen a message, so callers simply leave. It does not refuse an empty client code, because
// checkClient() lets one pass.
bool ClFinLed_New_Cap::checkedChoice() {
    if (!checkClient()) return false;
    ui_->Text2->setText(common::GetPartyName(ui_->Text1->text()));
    // Both dates are read here, so a wrong one stops the action before any statement.
    if (!checkDate(ui_->Text11) || !checkDate(ui_->Text12)) return false;
    // Only a start later than the end is refused; equal dates pass and give a ledger of one day.
    // The comparison is on dates and not on the box texts, whose alphabetical order need not
    // follow the calendar.
    if (common::dateOf(ui_->Text11->text()) > common::dateOf(ui_->Text12->text())) {
        validate(this, QStringLiteral("Invalid Date Range!"), ui_->Text11);
        return false;
    }
    return true;
}

// Also called by Del_IntPost() to bring the grid up to date after its work.
void ClFinLed_New_Cap::Command2_Click() {
    if (ui_->Text1->text().trimmed().isEmpty()) return validate(this, QStringLiteral("Client Code is Missing!"));
    kit::runAction(this, [this] {
        if (!checkedChoice()) return;
        ShowFin();
        ui_->Text15->setText(ledgers::lastMargin(ui_->Text1->text()));
        // The depository balance is fetched only on request, by Command7_Click. Resetting it here
        // keeps the figure of the client shown before from standing beside the new ledger.
        ui_->Text14->setText(QStringLiteral("0.00"));
        // Cleared last, since ShowFin() needs it while it builds the choice.
        SelectionFlag.clear();
    });
}

void ClFinLed_New_Cap::Command3_Click() {
    kit::runAction(this, [this] {
        QString exchange;
        // Comes before the session's year dates are read, which then become the default period.
        common::LoadExchangeParameters(exchange);
        const common::Session& s = common::session();
        ui_->Text11->setText(common::dateText(s.FinYearFrom));
        ui_->Text12->setText(common::dateText(s.FinYearTo));
        ui_->Text1->clear();
        ui_->Text2->clear();
        ui_->Combo4->setEditText(QString());
        // Refresh selects an entry by name, whereas the window opens with none selected; SetFlag()
        // translates whichever text is there when the next action runs.
        ui_->Combo2->setCurrentText(QStringLiteral("All Entries"));
        ui_->Combo3->setCurrentText(QStringLiteral("Date"));
        for (QLineEdit* box : {ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7}) box->clear();
        emptyGrid();
    });
}

// Exports the grid as it stands and does not read the ledger again. The path is captured by
// reference, and the message that shows it appears only when the action succeeded.
void ClFinLed_New_Cap::exportToExcel() {
    QString path;
    const bool done = kit::runAction(this, [&] { path = ledgers::writeGridSheet(ui_->Grid1, ui_->Text1->text().trimmed()); });
    if (done) ui::message(this, QStringLiteral("Message"), QStringLiteral("File Export to ") + path, ui::Icon::Information);
}

void ClFinLed_New_Cap::Command4_Click() {
    // The combined statement is one client's.
    if (ui_->Text1->text().trimmed().isEmpty()) return validate(this, QStringLiteral("Client Code is Missing!"));
    kit::runAction(this, [this] {
        if (!checkedChoice()) return;
        // The print gives what Show gives: the window's own statement over the ticked segments.
        SetFlag();
        // One copy of the choice serves both the building and the writing, so the heading and the
        // figures cannot come from different box contents.
        const ledgers::CombinedLedgerChoice c = choice();
        ledgers::writeCombinedText(c, ledgers::buildCombinedLedger(c), QStringLiteral("report.txt"), 12);
        SelectionFlag.clear();
        // The report file must be complete before the script that prints it is started.
        common::StartPrintScript(QStringLiteral("print"));
    });
}

void ClFinLed_New_Cap::Command6_Click() {
    kit::runAction(this, [this] {
        // The code is put in capitals here because the address is looked up before checkClient()
        // has had a chance to do so.
        const QString code = ui_->Text1->text().trimmed().toUpper();
        // The table name cannot be a bound parameter and is filled in as text, while the client
        // code is bound.
        db::Query q(common::session().Con1, QStringLiteral("SELECT EMAILNO FROM %1 WHERE PAR_CODE = ?").arg(reports::tab("PARTYMST")),
                    {code});
        if (!q.next()) return validate(this, QStringLiteral("Invalid Client Code"));
        const QString address = q.text(0).trimmed();
        // A missing address ends the action early, before a ledger is built that could not be
        // sent.
        if (address.isEmpty()) return validate(this, QStringLiteral("Email ID Not defined for this client"));
        if (!checkedChoice()) return;
        // Composed after checkedChoice(), so the dates appear in their normalised form. For client
        // C001 the subject ends in ")-C001".
        const QString subject = QStringLiteral("Financial Ledger(From : ") + ui_->Text11->text() + QStringLiteral(" To ") +
                                ui_->Text12->text() + QStringLiteral(")-") + code;
        SetFlag();
        const ledgers::CombinedLedgerChoice c = choice();
        // The writer returns the path of the file it wrote, and that same path is attached to the
        // mail.
        const QString file = ledgers::writeCombinedText(c, ledgers::buildCombinedLedger(c), QStringLiteral("FinLgr.txt"), 15);
        SelectionFlag.clear();
        QString error;
        // The error text is filled in by sendFile and shown only when the sending fails.
        if (common::MailRun().sendFile(address, file, subject, &error))
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Mail Sended Successfully"), ui::Icon::Information);
        else
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("The mail was not sent: ") + error, ui::Icon::Critical);
    });
}

void ClFinLed_New_Cap::Command7_Click() {
    kit::runAction(this, [this] {
        // Without a balance to show, Text14 keeps its present text.
        if (const std::optional<QString> balance = ledgers::depositoryBalance(ui_->Text1->text().trimmed().toUpper()))
            ui_->Text14->setText(*balance);
    });
}

// Called by eventFilter() with viewport coordinates, which are what rowAt and columnAt expect.
// Both return -1 outside the cells, and such a release is ignored.
void ClFinLed_New_Cap::buttonReleased(QMouseEvent* e) {
    QTableWidget* g = ui_->Grid1;
    const int row = g->rowAt(e->position().toPoint().y());
    const int column = g->columnAt(e->position().toPoint().x());
    if (row < 0 || column < 0) return;
    // Makes the released cell the current one, so a following Enter opens the document of this
    // row.
    g->setCurrentCell(row, column);
    // Stored for any mouse button, so the key always belongs to the row last released on.
    // Del_IntPost() reads it later, when the menu item is chosen.
    IntPostRowId = kit::cell(g, row, kKeyColumn);
    // The menu appears only for a right click in the Bill No column, on a bill number that starts
    // with "PEN", under login record "00". A right click on the same row's Narration shows
    // nothing.
    if (e->button() == Qt::RightButton && column == kBillColumn && kit::cell(g, row, kBillColumn).startsWith(QLatin1String("PEN")) &&
        common::session().LoginRecordId == QLatin1String("00"))
        intDel_->popup(e->globalPosition().toPoint());
}

void ClFinLed_New_Cap::Del_IntPost() {
    // The key is taken once and cleared at once, so choosing the item again without a new click
    // finds no row and deletes nothing.
    const QString key = IntPostRowId;
    IntPostRowId.clear();
    int row = -1;
    // The row is searched for by key because the grid may have been refilled since the click. An
    // empty key skips the search, as it would otherwise match blank filler rows, whose key cells
    // are empty.
    for (int r = 0; r < ui_->Grid1->rowCount() && !key.isEmpty(); ++r)
        if (kit::cell(ui_->Grid1, r, kKeyColumn) == key) row = r;
    // The row must still be in the grid and still carry a "PEN" bill number. Testing row >= 0
    // first keeps the cell from being read at row -1.
    const bool allowed = common::session().LoginRecordId == QLatin1String("00") && row >= 0 &&
                         kit::cell(ui_->Grid1, row, kBillColumn).startsWith(QLatin1String("PEN"));
    if (allowed) {
        kit::runAction(this, [&] {
            // Another segment's entry names no posting here.
            const std::optional<ledgers::InterestPosting> posting = ledgers::interestPosting(key);
            // One wording serves two outcomes: a key that names no posting, and a deletion that
            // removed no rows.
            const QString nothing = QStringLiteral("No Interest Posting was deleted for this Client");
            if (!posting) {
                ui::message(this, QStringLiteral("Message"), nothing, ui::Icon::Information);
                return;
            }
            // Asked only when a posting has been found, so the operator is not made to confirm
            // something that cannot happen. Answering no leaves the lambda, not the method.
            if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Cancel the Interest Posting of this Client?"))) return;
            const int deleted = ledgers::deleteInterestPosting(*posting);
            ui::message(this, QStringLiteral("Message"),
                        deleted > 0 ? QStringLiteral("Interest Posting for this Client Cancelled Successfully") : nothing,
                        ui::Icon::Information);
        });
    }
    // Reached on every path, including a refusal or a "no", so the ledger is built anew from the
    // current boxes and a deleted posting drops out of the grid.
    Command2_Click();
}
