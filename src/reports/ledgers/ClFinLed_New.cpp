/*
 * Lets the operator ask for one client's ledger and shows, prints or exports it. Show gathers the
 * boxes into a ClientLedgerChoice, ledgers::buildClientLedger turns that into rows and totals, and
 * fillGrid() puts them on screen; Print hands its own LedgerSelection to the text writer instead.
 * SelectionFlag lives for one action: SetFlag() fills it just before the ledger is built or
 * written, and the action clears it afterwards. The other three flags are set by load() and read
 * later by the drill-down and by choice(). A date that cannot be read ends Show or Print before
 * any ledger work starts.
 */
#include "reports/ledgers/ClFinLed_New.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QEvent>
#include <algorithm>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/ledgers/financial_ledger.h"
#include "reports/ledgers/ledger_drill.h"
#include "reports/ledgers/ledger_sheet.h"
#include "reports/ledgers/ledger_window.h"
#include "ui_ClFinLed_New.h"

namespace {

// Name under which the client help window is looked up; without an opener of this name the help
// button is disabled.
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kCombined = QStringLiteral("ClFinLed_New_Cap");
// Grid layout: 0 Date, 1 Narration, 2 Bill No, 3 Value Date, 4 Debit, 5 Credit, 6 Net, 7 row id.
// The constants below, the header labels in emptyGrid() and the cells built in fillGrid() must
// keep to this order together.
constexpr int kColumns = 8;
constexpr int kMinRows = 15;
constexpr int kBillColumn = 2;
constexpr int kValueDateColumn = 3;
// This column stays hidden and carries the entry's row id as text, which is how a clicked row is
// traced back to its entry.
constexpr int kKeyColumn = 7;

// Returns nothing, so a void caller can refuse and leave in one statement with "return
// validate(...)". Without a focus widget the focus stays where it is.
void validate(QWidget* parent, const QString& text, QWidget* focus = nullptr) {
    ui::message(parent, QStringLiteral("Validate"), text, ui::Icon::Information);
    if (focus) focus->setFocus();
}

// A date box read for a statement: normalised, "Invalid Date" (focus back) when it is no date.
QDate readDateBox(QWidget* parent, QLineEdit* box) {
    // A box that fails this check gives a null date with no message from here; one that passes but
    // still reads as no date gets the message below. Callers test isValid() for both cases.
    if (!common::CheckDateBox(box)) return {};
    const QDate d = common::dateOf(box->text());
    if (!d.isValid()) validate(parent, QStringLiteral("Invalid Date"), box);
    return d;
}

}  // namespace

// The controls are wired before the defaults are loaded. That order works because the handlers
// read the flags when they run, not when they are connected.
ClFinLed_New::ClFinLed_New(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ClFinLed_New>()) {
    ui_->setupUi(this);
    // The window deletes itself when closed, so a pointer obtained from open() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->Combo2->addItems(ledgers::clientSelections());
    // Nothing is selected at first, so SetFlag() passes on an empty text until the operator picks
    // an entry.
    ui_->Combo2->setCurrentIndex(-1);
    ui_->Combo3->addItems({QStringLiteral("Date"), QStringLiteral("Narration"), QStringLiteral("Value Date"),
                           QStringLiteral("Bill No"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    ui_->Combo1->setEnabled(false);
    ui_->Text14->setVisible(false);
    ui_->Grid1->verticalHeader()->setVisible(false);
    wire();
    kit::guarded(this, [this] { load(); });
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
ClFinLed_New::~ClFinLed_New() = default;

ClFinLed_New* ClFinLed_New::open(QWidget* parent) { return kit::open<ClFinLed_New>(parent, kit::modeless); }

void ClFinLed_New::load() {
    setWindowTitle(QStringLiteral("Client Financial Ledger ( ") + common::session().CompanyName + QStringLiteral(" ) "));
    // Setting the text from code does not emit activated, so orderChosen() is not run by this
    // line.
    ui_->Combo3->setCurrentText(QStringLiteral("Date"));
    ui_->Check2->setChecked(ledgers::companyIs("MIVRA*"));
    // The columns must be in place before the Value Date column can be hidden a few lines down.
    emptyGrid(kColumns);
    const ledgers::ClientLedgerSetup s = ledgers::clientLedgerSetup();
    // A setup date that is not valid leaves its box as it is.
    if (s.from.isValid()) ui_->Text11->setText(common::dateText(s.from));
    if (s.to.isValid()) ui_->Text12->setText(common::dateText(s.to));
    // The column's hidden state is the window's only record of this setting; fillGrid() reads it
    // back and restores it around each refill.
    ui_->Grid1->setColumnHidden(kValueDateColumn, !s.showValueDate);
    ui_->Combo4->clear();
    ui_->Combo4->addItems(s.settlements);
    ui_->Combo4->setCurrentIndex(-1);
    // With no index and no text, choice() passes an empty settlement until one is picked or typed.
    ui_->Combo4->setEditText(QString());
    // This flag is "N" or empty, while the two below are "Y" or "N". The click handler therefore
    // compares it with "N" and must not expect a "Y".
    VoucherListFlag = s.voucherListOff ? QStringLiteral("N") : QString();
    PenaltyFlag = s.penaltyPosting ? QStringLiteral("Y") : QStringLiteral("N");
    ExclMtmFlag = s.excludeMtmEntry ? QStringLiteral("Y") : QStringLiteral("N");
}

void ClFinLed_New::wire() {
    kit::enterMovesNext(this);
    // The filter sits on the viewport because fitColumns() works from the viewport's width, which
    // also changes when a scroll bar appears.
    ui_->Grid1->viewport()->installEventFilter(this);
    ui::typeCapitals(ui_->Text1);
    for (QLineEdit* box : {ui_->Text1, ui_->Text11, ui_->Text12}) kit::selectAllOnFocus(box);
    // The result is ignored here: leaving the box fills in the name or reports a wrong code, and
    // Show runs the same check again before it builds anything.
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { checkClient(); }); });
    for (QLineEdit* box : {ui_->Text11, ui_->Text12})
        kit::onFocusOut(box, [box] {
            // An empty date box may be left without complaint; Show and Print still check it
            // through readDateBox().
            if (!box->text().isEmpty()) common::CheckDateBox(box);
        });
    connect(ui_->Combo3, &QComboBox::activated, this, [this] { orderChosen(); });
    connect(ui_->Command2, &QPushButton::clicked, this, &ClFinLed_New::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &ClFinLed_New::Command3_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, &ClFinLed_New::Command4_Click);
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] { kit::guarded(this, [this] { pickClient(); }); });

    // The handlers below capture this small struct by value, so it may go out of scope here; the
    // widgets it points to belong to the window.
    const ledgers::DrillGrid drill{ui_->Grid1, kKeyColumn, true, ui_->Text14};
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this, drill](int row, int column) {
        // The "Financial Voucher List" switch turns the drill-down off altogether.
        if (VoucherListFlag != QLatin1String("N")) ledgers::drillDown(this, drill, ui_->Text1->text().trimmed(), row, column);
    });
    connect(ui_->Grid1, &QTableWidget::cellEntered, this, [drill](int row, int column) { ledgers::markHover(drill, row, column); });

    QMenu* options = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_chelp"), QStringLiteral("Client Help"), Qt::Key_F3, [this] {
        if (ui_->Command1->isEnabled()) ui_->Command1->click();
    });
    kit::addItem(this, options, QStringLiteral("m_show"), QStringLiteral("Show"), Qt::Key_F8, [this] { ui_->Command2->click(); });
    kit::addItem(this, options, QStringLiteral("m_refresh"), QStringLiteral("Refresh"), Qt::Key_F2,
                 [this] { ui_->Command3->click(); });
    // F12 prints as the button does, so the key its caption names works.
    kit::addItem(this, options, QStringLiteral("m_print"), QStringLiteral("Print"), Qt::Key_F12, [this] { ui_->Command4->click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { ui_->Command5->click(); });
    // The combined ledger's way in: kept out of sight.
    kit::addBarItem(this, QStringLiteral("m_cap"), QStringLiteral("CAP"), [this] {
        // The opener is looked up at the moment of the click and by name, so this window needs no
        // include of the combined one.
        if (kit::hasOpener(kCombined)) kit::guarded(this, [this] { kit::openByName(kCombined, this); });
    })->setVisible(false);
    kit::addBarItem(this, QStringLiteral("m_exporttoexcel"), QStringLiteral("Export To Excel"), [this] { exportToExcel(); });
}

// clear() removes the header labels along with the cells, so the labels have to be set again on
// every call. What remains is a grid of kMinRows blank rows.
void ClFinLed_New::emptyGrid(int columns) {
    QTableWidget* g = ui_->Grid1;
    g->clear();
    g->setColumnCount(columns);
    g->setRowCount(kMinRows);
    g->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Narration"), QStringLiteral("Bill No"),
                                  QStringLiteral("Value Date"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                                  QStringLiteral("Net")});
    // The seven labels leave the key column without one, which goes unseen because it is hidden
    // here.
    if (columns > kKeyColumn) g->setColumnHidden(kKeyColumn, true);
}

// The resize is only observed: the event goes on to the base class, so the grid still handles it.
bool ClFinLed_New::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->Grid1->viewport() && e->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, e);
}

void ClFinLed_New::fitColumns() {
    // The columns keep their share of the grid's width (ratios of the twip layout), so they
    // follow the window as it is resized.
    QTableWidget* g = ui_->Grid1;
    // 15 twips to a pixel, which is 1440 twips to the inch at 96 pixels. A viewport 900 pixels
    // wide counts as 13500 twips.
    const double twipsWide = g->viewport()->width() * 15.0;
    const int charWidth = g->fontMetrics().averageCharWidth();
    // A larger ratio gives a narrower column. With 13500 twips and characters 7 pixels wide, ratio
    // 1026.81 gives 13.147 * 7 = 92 pixels and ratio 564.75 gives 23.904 * 7 = 167, the fraction
    // being cut off.
    auto width = [&](double ratio) { return int(twipsWide / ratio * charWidth); };
    // Column 3 is missing because its width depends on the switch read below, and column 7 because
    // it is hidden.
    const QList<std::pair<int, double>> shares = {{0, 1026.81}, {1, 564.75}, {2, 1026.81}, {4, 1026.81}, {5, 1026.81}, {6, 864.84}};
    for (const auto& [column, ratio] : shares) g->setColumnWidth(column, width(ratio));
    // Starts as false, so if the switch cannot be read the column gets its normal share.
    bool zeroValueDate = false;
    kit::guarded(this, [&] { zeroValueDate = ledgers::inspSwitch(QStringLiteral("Financial Value Date")); });
    // Setting a width does not reveal a column that load() has hidden; Qt keeps the size for when
    // the column is shown again.
    g->setColumnWidth(kValueDateColumn, zeroValueDate ? 0 : width(1026.81));
    // A bill number is what the operator clicks to open the bill: it shows whole, wider than its
    // share where it must be (the grid then scrolls sideways).
    const QAbstractItemView* view = g;
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the base
    // pointer. With a share of 92 pixels and a content hint of 120 the column becomes 120; with a
    // hint of 60 it stays at 92.
    g->setColumnWidth(kBillColumn, std::max(g->columnWidth(kBillColumn), view->sizeHintForColumn(kBillColumn)));
}

// Returns false once the operator has been told that the code is wrong. An empty box counts as
// passed, so an action that needs a client has to test for emptiness itself.
bool ClFinLed_New::checkClient() {
    QString code = ui_->Text1->text().trimmed();
    if (code.isEmpty()) return true;
    code = code.toUpper();
    ui_->Text1->setText(code);
    // The party must exist in either case. When ContraEnable is "N" it must also be a sundry
    // party; with any other value that second lookup is not made.
    const bool valid = common::PartyExists(code) &&
                       (common::session().ContraEnable != QLatin1String("N") || common::IsSundryParty(code));
    if (!valid) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
        // The emptied box passes the check above, so the operator can leave it again without a
        // second message.
        ui_->Text1->clear();
        ui_->Text1->setFocus();
        return false;
    }
    ui_->Text2->setText(common::GetPartyName(code));
    ui_->Label19->setText(ledgers::companyIs("ULMA C*") ? QString() : ledgers::accountPhone(code));
    return true;
}

void ClFinLed_New::pickClient() { ledgers::pickLedgerClient(this, ui_->Text1, ui_->Text2); }

void ClFinLed_New::orderChosen() { ledgers::orderChosen(ui_->Combo3, ui_->Combo1); }

// A text without a code leaves SelectionFlag as it was. Since Show and Print clear it when they
// finish, that normally means it stays empty.
void ClFinLed_New::SetFlag() {
    const QString code = ledgers::clientSelectionCode(ui_->Combo2->currentText());
    if (!code.isEmpty()) SelectionFlag = code;
}

// Takes SelectionFlag as it stands, so SetFlag() has to run first. The dates are not checked here:
// a box that holds no date goes into the choice as it reads.
ledgers::ClientLedgerChoice ClFinLed_New::choice() const {
    ledgers::ClientLedgerChoice c;
    c.client = ui_->Text1->text().trimmed();
    c.from = common::dateOf(ui_->Text11->text());
    c.to = common::dateOf(ui_->Text12->text());
    c.settlement = ui_->Combo4->currentText().trimmed();
    c.selection = SelectionFlag;
    c.orderBy = ui_->Combo3->currentText();
    c.direction = ui_->Combo1->currentText();
    c.realDateBasis = ui_->Check1->isChecked();
    c.includeZero = ui_->Check2->isChecked();
    c.showMargin = ui_->Check3->isChecked();
    c.ignoreOpening = ui_->Check6->isChecked();
    c.ignoreOptionMtm = ui_->Check4->isChecked();
    c.excludeMtmEntry = ExclMtmFlag == QLatin1String("Y");
    c.penaltyPosting = PenaltyFlag == QLatin1String("Y");
    return c;
}

// Does no checking of its own and leaves SelectionFlag set; Command2_Click does both jobs around
// it.
void ClFinLed_New::ShowFin() {
    SetFlag();
    fillGrid(ledgers::buildClientLedger(choice()));
}

void ClFinLed_New::fillGrid(const ledgers::ClientLedger& l) {
    ui_->Text6->setText(db::decimalToText(l.opening, 2));
    QList<QStringList> rows;
    for (const ledgers::ClientLedgerRow& r : l.rows)
        rows << QStringList{common::dateText(r.date), r.narration, r.billNo, common::dateText(r.valueDate),
                            db::decimalToText(r.debit, 2), db::decimalToText(r.credit, 2), db::decimalToText(r.net, 2),
                            QString::number(r.rowId)};
    // Noted before the grid is rebuilt and put back after the fill, so the choice made in load()
    // survives each Show.
    const bool valueDateHidden = ui_->Grid1->isColumnHidden(kValueDateColumn);
    emptyGrid(kColumns);
    kit::GridSpec spec;
    spec.minRows = kMinRows;
    spec.readOnly = true;
    spec.numericColumns = {4, 5, 6};
    spec.stretchLast = false;
    kit::fillGrid(ui_->Grid1, rows, spec);
    ui_->Grid1->setColumnHidden(kValueDateColumn, valueDateHidden);
    ui_->Grid1->setColumnHidden(kKeyColumn, true);
    // One mark per ledger row in the same order, so mark 0 belongs to grid row 0. Sorting or
    // filtering one list without the other would mark the wrong entries.
    QList<ledgers::RowMarks> marks;
    for (const ledgers::ClientLedgerRow& r : l.rows) marks << ledgers::RowMarks{r.realised, r.openable};
    ledgers::markRows(ui_->Grid1, kBillColumn, marks);
    // Has to follow the fill, because the Bill No width is measured from the cells now in the
    // grid.
    fitColumns();
    ui_->Text9->setText(db::decimalToText(l.totalCredit));
    ui_->Text8->setText(db::decimalToText(l.totalDebit));
    ui_->Text10->setText(db::decimalToText(l.netBalance, 2));
    ui_->Text3->setText(l.mtmBalance);
    ui_->Text5->setText(l.marginBalance);
    ui_->Text7->setText(db::decimalToText(l.closing, 2));
}

void ClFinLed_New::Command2_Click() {
    // Tested ahead of checkClient(), which lets an empty box through.
    if (ui_->Text1->text().trimmed().isEmpty()) return validate(this, QStringLiteral("Client Code is Missing!"));
    kit::runAction(this, [this] {
        if (!checkClient()) return;
        // checkClient() has written the code back trimmed and in capitals, so the box text can be
        // used directly here and for the last margin below.
        ui_->Text2->setText(common::GetPartyName(ui_->Text1->text()));
        // Both dates are read here, so a wrong one stops Show before any statement.
        if (!readDateBox(this, ui_->Text11).isValid() || !readDateBox(this, ui_->Text12).isValid()) return;
        ShowFin();
        // Cleared so that the next action starts without this one's selection.
        SelectionFlag.clear();
        ui_->Text13->setText(ledgers::lastMargin(ui_->Text1->text()));
    });
}

void ClFinLed_New::Command3_Click() {
    kit::runAction(this, [this] {
        QString exchange;
        // Called before the session's year dates are read into the boxes; the exchange it hands
        // back is not used here.
        common::LoadExchangeParameters(exchange);
        const common::Session& s = common::session();
        ui_->Text11->setText(common::dateText(s.FinYearFrom));
        ui_->Text12->setText(common::dateText(s.FinYearTo));
        ui_->Text1->clear();
        ui_->Text2->clear();
        ui_->Combo4->setEditText(QString());
        ui_->Combo2->setCurrentText(QStringLiteral("All Entries"));
        ui_->Combo3->setCurrentText(QStringLiteral("Date"));
        for (QLineEdit* box : {ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7}) box->clear();
        emptyGrid(kColumns);
    });
}

// Unlike Show, this asks for no client: an empty code goes into the selection as it is.
void ClFinLed_New::Command4_Click() {
    kit::runAction(this, [this] {
        const QDate from = readDateBox(this, ui_->Text11);
        if (!from.isValid()) return;
        const QDate to = readDateBox(this, ui_->Text12);
        if (!to.isValid()) return;
        // Must come before typeCode is copied from SelectionFlag below.
        SetFlag();
        ledgers::LedgerSelection s;
        s.from = from;
        s.to = to;
        s.client = ui_->Text1->text().trimmed();
        s.settlement = ui_->Combo4->currentText().trimmed();
        s.typeCode = SelectionFlag;
        s.activeOnly = false;
        s.showMargin = ui_->Check3->isChecked();
        s.ignoreOpening = ui_->Check6->isChecked();
        // The box means "ignore" and the field means "include", so a ticked Check4 gives false.
        s.includeOptionMtm = !ui_->Check4->isChecked();
        ledgers::writeLedgerText(s);
        SelectionFlag.clear();
        // Started last, when the ledger text has been written.
        common::StartPrintScript(QStringLiteral("print"));
    });
}

// Writes what the grid shows now and builds no new ledger, so boxes changed since the last Show
// affect nothing but the client code passed along. The path is set inside the action and read only
// if that succeeded.
void ClFinLed_New::exportToExcel() {
    QString path;
    const bool done = kit::runAction(this, [&] {
        path = ledgers::writeGridSheet(ui_->Grid1, ui_->Text1->text().trimmed());
    });
    if (done) ui::message(this, QStringLiteral("Message"), QStringLiteral("File Export to ") + path, ui::Icon::Information);
}
