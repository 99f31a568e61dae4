/*
 * Drives the turnover and brokerage window: it turns the form's boxes into one TurnoverFilter and
 * runs the statements built from it. Show fills the main grid by one of three procedures and then
 * adds up its cells into the one-row Grid2, so the totals always come last. View, Dos Print and
 * Export do not use the grids; they query again through showfoturnbrok. ExportExcel is the
 * reverse: it runs no query and writes the grids as the last Show left them. filter() throws on a
 * bad date, so the actions that reach it run inside kit::runAction.
 */
#include "reports/registers/turnbrokco.h"

#include <QAction>
#include <QDir>
#include <QStyle>
#include <QTableWidget>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/output/report_output.h"
#include "common/output/spread.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/field_check.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/widgets.h"
#include "reports/queries/query_clauses.h"
#include "reports/registers/register_boxes.h"
#include "ui_turnbrokco.h"

namespace {

using reports::TurnoverFilter;
// Item data slot for a number's full text. The cell may show only two decimals, while the totals
// and the Excel sheet work from this value.
constexpr int kExactRole = Qt::UserRole + 1;

// Serves both the main grid and its totals row, which must have the same columns. The count of 13
// is repeated in fillMain, ShowGridTotal and the first sheet of ExportExcel, with its 13 widths,
// so these change together.
void setupGrid(QTableWidget* grid, const QStringList& headers) {
    grid->setColumnCount(13);
    grid->setHorizontalHeaderLabels(headers);
}

// Keeps the exact text in kExactRole whatever is displayed: "1234.5" with twoDecimals shows as
// 1234.50 and still holds 1234.5. An empty text stays empty instead of turning into a zero.
QTableWidgetItem* numberItem(const QString& exact, bool twoDecimals) {
    QString shown = exact;
    if (twoDecimals && !exact.isEmpty()) shown = db::decimalToText(db::decimalFromText(exact), 2);
    auto* item = new QTableWidgetItem(shown);
    item->setData(kExactRole, exact);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

turnbrokco::turnbrokco(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::turnbrokco>()) {
    ui_->setupUi(this);
    // Qt deletes the widget when it closes, so the window must live on the heap and a pointer to
    // it is dead after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setupGrid(ui_->fp, reports::turnoverHeaders());
    setupGrid(ui_->Grid2, reports::turnoverHeaders());
    // The totals row is a grid of its own with a single row and no header; its columns follow the
    // main grid's so that each total stays under its column.
    ui_->Grid2->setRowCount(1);
    ui_->Grid2->horizontalHeader()->hide();
    ui_->Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kit::followColumns(ui_->Grid2, ui_->fp);
    wire();
    kit::guarded(this, [this] { load(); });
}

// Defined here, not in the header, because unique_ptr needs the complete Ui::turnbrokco to delete
// it and the header only declares that class.
turnbrokco::~turnbrokco() = default;

void turnbrokco::openModal(QWidget* parent) { kit::open<turnbrokco>(parent, kit::modal); }

// The returned pointer is good only until the window is closed; see WA_DeleteOnClose in the
// constructor.
turnbrokco* turnbrokco::open(QWidget* parent) { return kit::open<turnbrokco>(parent, kit::mdiChild); }

void turnbrokco::wire() {
    QMenu* option = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, option, QStringLiteral("m_show"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8), [this] { Show(); });
    kit::addItem(this, option, QStringLiteral("m_view"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), [this] { View(); });
    kit::addItem(this, option, QStringLiteral("m_print"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), [this] { DosPrint(); });
    kit::addItem(this, option, QStringLiteral("m_export"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { Export(); });
    // Goes through the button instead of calling the picker: click() does nothing on a disabled
    // button, so F3 is dead too when no client picker is registered.
    kit::addItem(this, option, QStringLiteral("m_client"), QStringLiteral("Client Help"), QKeySequence(Qt::Key_F3),
                 [this] { ui_->Command5->click(); });
    // The grids keep their size: the item only toggles its check mark.
    full_ = kit::addItem(this, option, QStringLiteral("m_full"), QStringLiteral("Full Screen"), QKeySequence(Qt::CTRL | Qt::Key_F), [] {});
    full_->setCheckable(true);
    kit::addItem(this, option, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &turnbrokco::Show);
    connect(ui_->Command2, &QPushButton::clicked, this, &turnbrokco::View);
    connect(ui_->Command3, &QPushButton::clicked, this, &turnbrokco::DosPrint);
    connect(ui_->Command4, &QPushButton::clicked, this, &turnbrokco::Export);
    // ExportExcel, unlike Show, View, DosPrint and Export, does not wrap itself in runAction, so
    // the button does it here. The returned messages are dropped, as they have already been shown.
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { ExportExcel(); }); });
    connect(ui_->Command7, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command7);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5}) ui::typeCapitals(box);
    // Combo1 has to stay editable in the form: lineEdit() returns null for a combo box that is
    // not.
    ui::typeCapitals(ui_->Combo1->lineEdit());
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4}) kit::selectAllOnFocus(box);
    const QList<QWidget*> passes{ui_->Command7, ui_->Command5};
    // An empty date may be left here; filter() refuses it later. A valid one is put in its normal
    // form and copied over the to date, even one typed earlier, so a range has to be entered from
    // date first.
    kit::checkOnLeave(ui_->Text1, [this] {
        QString text = ui_->Text1->text();
        if (text.isEmpty()) return true;
        if (!common::NormalizeDateText(text)) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
            return false;
        }
        ui_->Text1->setText(text);
        ui_->Text2->setText(text);
        return true;
    }, passes);
    kit::checkDateOnLeave(ui_->Text2);
    kit::checkOnLeave(ui_->Text3, [this] { return leaveClientFrom(); }, passes);
    kit::checkOnLeave(ui_->Text4, [this] { return leaveClientTo(); }, passes);
    // Leaving the group box only refreshes the name beside it. Unlike the client boxes, it has no
    // check here that refuses the code.
    kit::onFocusOut(ui_->Text5, [this] { kit::guarded(this, [this] { ui_->Text6->setText(common::GetGroupName(ui_->Text5->text())); }); });
    // The pickers, through the opener table.
    kit::pictureButton(ui_->Command6, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command9, QStyle::SP_FileDialogContentsView);
    // Asked once, while the window is being built: an opener registered later does not enable the
    // button of a window already open.
    ui_->Command5->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    ui_->Command6->setEnabled(kit::hasOpener(QStringLiteral("groupclntmsthelp")));
    ui_->Command9->setEnabled(kit::hasOpener(QStringLiteral("subbranchhelp")));
    connect(ui_->Command5, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = reports::pickCode(this, QStringLiteral("clienthelp"), QStringLiteral("Client"));
            // A picked client becomes a range of one, from and to alike. An empty code clears both
            // boxes.
            ui_->Text3->setText(code);
            ui_->Text4->setText(code);
        });
    });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QVariant out = kit::openByName(QStringLiteral("groupclntmsthelp"), this);
            ui_->Text5->setText(kit::pickedField(out, QStringLiteral("v_groupcd")));
            ui_->Text6->setText(kit::pickedField(out, QStringLiteral("v_groupnm")));
        });
    });
    connect(ui_->Command9, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            // The sub-branch picker is given the branch as it stands in Combo1 at the moment of
            // the click.
            const QVariant out = kit::openByName(QStringLiteral("subbranchhelp"), this, {{QStringLiteral("branch"), ui_->Combo1->currentText()}});
            ui_->Text8->setText(kit::pickedField(out, QStringLiteral("SUBbranch")));
        });
    });
    // "Exchange Basis" clears the two inclusion boxes when clicked.
    connect(ui_->Option6, &QRadioButton::clicked, this, [this] {
        // Without these two, turnoverRows leaves CL, EX and AS trades out of the turnover. The
        // basis itself also drops trades of price 0. The boxes can be ticked again afterwards.
        ui_->Check1->setChecked(false);
        ui_->Check8->setChecked(false);
    });
    // sourceTable_ does not steer the statements, which name their table from the filter through
    // turnoverSourceTable. This only keeps sourceTable() in step with the box until the next run
    // sets it.
    connect(ui_->Check25, &QCheckBox::clicked, this, [this](bool on) {
        sourceTable_ = on ? QStringLiteral("SLBTRNMAST_SUMM") : QStringLiteral("SLBTRNMAST");
    });
    connect(ui_->Option1, &QRadioButton::clicked, this, [this] { priceColumn_ = QStringLiteral("netprice"); });
    connect(ui_->Option2, &QRadioButton::clicked, this, [this] { priceColumn_ = QStringLiteral("tradeprice"); });
}

// Sets the starting choices. Ticking a box with setChecked does not emit clicked, so the click
// handlers connected in wire() do not run here.
void turnbrokco::load() {
    const common::Session& s = common::session();
    ui_->Text1->setText(common::dateText(s.FinYearFrom));
    ui_->Text2->setText(common::dateText(s.FinYearTo));
    common::FillBranchCombo(ui_->Combo1);
    ui_->Combo1->setCurrentIndex(-1);
    ui_->Combo1->setEditText(QString());
    ui_->Combo2->addItems({QStringLiteral("FUTIDX"), QStringLiteral("FUTSTK"), QStringLiteral("FUTIVX"), QStringLiteral("OPTIDX"),
                           QStringLiteral("OPTSTK"), QStringLiteral("All")});
    // tradeFilters adds no instrument condition for "All" or for an empty text; another choice has
    // to equal INSTRUMENT_TYPE exactly.
    ui_->Combo2->setCurrentText(QStringLiteral("All"));
    db::Query q(s.Con1, QStringLiteral("SELECT DISTINCT GROUPID FROM %1 WHERE coalesce(GROUPID, '') <> ''").arg(s.table(QStringLiteral("ACGROUP"))));
    while (q.next()) ui_->Combo3->addItem(q.text(0));
    // Adding items to an empty combo box makes the first one current. Without this reset that
    // group would reach filter() as the client group and narrow the reports.
    ui_->Combo3->setCurrentIndex(-1);
    ui_->Combo3->setEditText(QString());
    // Hidden from the user but still read by filter() as custodianTrades, which picks FOCTRNMAST
    // ahead of either SLBTRNMAST table.
    ui_->Check2->hide();
    // The cells can be edited, but the edits live in the grid alone: the next Show refills it from
    // the database.
    ui_->fp->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    kit::fillExchanges(ui_->Combo4);
    kit::showCode(ui_->Combo4, s.exchange);
    // These start with closing and EX/AS trades counted in the turnover, trades of price 0 left
    // out, and closing trades taken only when their trade date is the expiry date.
    if (s.CompanyName.startsWith(QLatin1String("WEXA")))
        for (QCheckBox* b : {ui_->Check1, ui_->Check8, ui_->Check14, ui_->Check15}) b->setChecked(true);
    // Only these installations may untick the adjustment rule; elsewhere it is always in force.
    ui_->Check15->setVisible(s.CompanyName.startsWith(QLatin1String("MOLTA")));
    QString nfo;
    common::LoadExchangeParameters(nfo);
    ui_->Check25->setChecked(false);
}

// False means the code is refused. An empty box is accepted and leaves the to box as it is. A
// known code is copied to the to box, so coming back here and leaving again narrows a range to one
// client.
bool turnbrokco::leaveClientFrom() {
    const QString code = ui_->Text3->text();
    if (code.isEmpty()) return true;
    if (common::PartyExists(code)) {
        ui_->Text4->setText(code);
        return true;
    }
    ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information);
    return false;
}

// Checks only that the code exists. It does not compare it with the from code and never changes
// that box.
bool turnbrokco::leaveClientTo() {
    const QString code = ui_->Text4->text();
    if (code.isEmpty() || common::PartyExists(code)) return true;
    ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information);
    return false;
}

// Reads the form afresh at each call and keeps nothing. The procedures call it for themselves, so
// each works from the boxes as they stand when it starts.
TurnoverFilter turnbrokco::filter() const {
    using T = TurnoverFilter::ReportType;
    TurnoverFilter f;
    f.exchange = ui_->Combo4->currentText();
    f.index = ui_->Combo2->currentText();
    // Both dates are tested before either is used, and the refusal carries the first bad box. An
    // empty date box is refused here, although leaving Text1 empty is allowed.
    for (QLineEdit* box : {ui_->Text1, ui_->Text2})
        if (!reports::dateForQuery(box).isValid())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, box);
    f.dateFrom = reports::dateForQuery(ui_->Text1);
    f.dateTo = reports::dateForQuery(ui_->Text2);
    f.branch = ui_->Combo1->currentText();
    f.subBranch = ui_->Text8->text();
    f.group = ui_->Text5->text();
    f.clientFrom = ui_->Text3->text();
    f.clientTo = ui_->Text4->text();
    f.userId = ui_->Text7->text();
    f.clientGroup = ui_->Combo3->currentText();
    f.rmCode = ui_->Text9->text();
    // The first checked button decides, and with none of these checked the report is client-wise.
    // The three choices below work the same way, with Exchange Basis, Crore and no grid option as
    // their defaults.
    f.reportType = ui_->Option9->isChecked()    ? T::BranchwiseDetail
                   : ui_->Option8->isChecked()  ? T::BranchwiseSummary
                   : ui_->Option7->isChecked()  ? T::GroupwiseDetail
                   : ui_->Option11->isChecked() ? T::GroupwiseSummary
                   : ui_->Option12->isChecked() ? T::BranchGroupSummary
                   : ui_->Option16->isChecked() ? T::SubBranchSummary
                                                : T::Clientwise;
    f.basis = ui_->Option3->isChecked()   ? TurnoverFilter::Basis::Premium
              : ui_->Option4->isChecked() ? TurnoverFilter::Basis::StrikePrice
              : ui_->Option5->isChecked() ? TurnoverFilter::Basis::StrikePricePremium
                                          : TurnoverFilter::Basis::ExchangeBasis;
    // A turnover of 12500000 reads 125 in Lakh (divided by 100000) and 1.25 in Crore (divided by
    // 10000000). The brokerage and the lots are not divided in the statements.
    f.unit = ui_->Option13->isChecked()   ? TurnoverFilter::Unit::Normal
             : ui_->Option14->isChecked() ? TurnoverFilter::Unit::Lakh
                                          : TurnoverFilter::Unit::Crore;
    using G = TurnoverFilter::GridOption;
    // A choice other than None sends Show to foturnbrok_expiry, ahead of the custodian choice. If
    // several boxes are ticked, the first in this order counts.
    f.gridOption = ui_->Check10->isChecked()   ? G::ExpiryDate
                   : ui_->Check11->isChecked() ? G::ClientSymbol
                   : ui_->Check12->isChecked() ? G::ClientInstrument
                   : ui_->Check13->isChecked() ? G::ClientDate
                                               : G::None;
    f.includeCl = ui_->Check1->isChecked();
    f.includeExchCode = ui_->Check4->isChecked();
    f.withoutBrokerage = ui_->Check5->isChecked();
    f.dateWise = ui_->Check7->isChecked();
    f.includeExAs = ui_->Check8->isChecked();
    f.originalClientCode = ui_->Check9->isChecked();
    f.custodianTrades = ui_->Check2->isChecked();
    f.tradeTypeBreakUp = ui_->Check3->isChecked();
    f.consolidated = ui_->Check6->isChecked();
    // Adds the FOCTRNMAST trades to the report's and the main grid's statement by UNION ALL.
    // onlyCustodian, next, is a choice of procedure in Show; the statement of showfoturnbrok does
    // not read it.
    f.includeCustodian = ui_->Check16->isChecked();
    f.onlyCustodian = ui_->Check17->isChecked();
    f.excludePrice0 = ui_->Check14->isChecked();
    f.excludeAdjustmentCl = ui_->Check15->isChecked();
    f.summaryTable = ui_->Check25->isChecked();
    return f;
}

// Only builds the request; View and turnbrok_export run it. The turnover is already divided by the
// unit in this statement, whereas the grid's statement leaves that to the row functions.
common::ReportRequest turnbrokco::showfoturnbrok() const {
    const TurnoverFilter f = filter();
    const reports::SqlStatement s = reports::showfoturnbrokQuery(f);
    common::ReportRequest r;
    // The statement is wrapped as r so that the order can go by its output columns. The arguments
    // are passed on unchanged, so the wrapper and the order text must not hold placeholders of
    // their own.
    r.sql = QStringLiteral("SELECT * FROM (") + s.sql + QStringLiteral(") r ORDER BY ") + reports::TRBrokFOOrder(f);
    r.args = s.args;
    r.layout = reports::TRBrokFO(f);
    r.reportFile = QStringLiteral("TRBrokFO.json");
    r.settings = reports::parallelSumSettings();
    r.readThroughCopy = true;  // a row a client: the text is laid out while the rows come in
    r.pickPrinter = true;
    // 14.875 x 254 = 3778.25, cut to 3778; 11 x 254 = 2794.
    r.paperFirst = 3778;  // 14 7/8 by 11 inches, in tenths of a millimetre
    r.paperSecond = 2794;
    return r;
}

// Has no runAction of its own, so callers must supply one: filter() may throw here, and does so
// before sourceTable_ or the text is touched.
void turnbrokco::turnbrok_export() {
    sourceTable_ = reports::turnoverSourceTable(filter());
    common::ExportReport(showfoturnbrok(), common::ExportFormat::PaginatedText, 60, 15, true);
}

// Serves the main and the custodian procedures. One execution feeds both Grid3, later written out
// by ExportExcel, and the rows returned, so the two cannot differ by a trade entered in between.
report::Data turnbrokco::runWithCopy(const reports::SqlStatement& s) {
    report::Data d;
    common::readReport(common::session().Con1, [&] {
        db::Query q(common::session().Con1, s.sql, s.args);
        common::FillSpreadFromRecordset(q, ui_->Grid3);
        // Filling Grid3 has moved the cursor through the result, so it goes back before the first
        // row for fromQuery to read the same rows again. This needs a result that can move
        // backwards, not a forward-only one.
        q.raw().seek(QSql::BeforeFirstRow);
        d = report::fromQuery(q);
    }, reports::parallelSumSettings());
    return d;
}

// For the procedures with no Excel copy. Grid3 stays as the last runWithCopy filled it.
report::Data turnbrokco::run(const reports::SqlStatement& s) {
    report::Data d;
    common::readReport(common::session().Con1, [&] { d = report::query(common::session().Con1, s.sql, s.args); },
                       reports::parallelSumSettings());
    return d;
}

void turnbrokco::fillMain(const QStringList& headers, const QList<reports::GridRow>& rows) {
    QTableWidget* fp = ui_->fp;
    // Dropping the rows first deletes the old items, so no cell or stored exact value of an
    // earlier run survives, and an empty result leaves an empty grid.
    fp->setRowCount(0);
    fp->setHorizontalHeaderLabels(headers);
    fp->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 13; ++c) {
            const QString v = rows[r].value(c);
            // Columns 0 to 2 are plain text, 3 to 11 are numbers shown with two decimals, and 12
            // is a number shown as it comes. ShowGridTotal and ExportExcel rely on the same split.
            // The grid owns the items.
            fp->setItem(r, c, c < 3 ? new QTableWidgetItem(v) : numberItem(v, c < 12));
        }
}

// Fills Grid4, apart from the main grid and its totals. Get_Query has already divided the amounts
// by the unit, so no divisor is passed here as the other procedures do.
void turnbrokco::DateClientSymbolWise_zavro() {
    const report::Data d = run(reports::Get_Query(filter()));
    QList<QStringList> rows = reports::zavroGrid(d);
    kit::GridSpec spec;
    spec.headers = reports::zavroHeaders();
    spec.numericColumns = {7, 8, 9, 10, 11, 12, 13};
    spec.readOnly = true;
    ui_->Grid4->setColumnCount(14);
    kit::fillGrid(ui_->Grid4, rows, spec);
    ui_->Grid4->resizeColumnsToContents();
}

void turnbrokco::foturnbrok() {
    // Taken once, so the statement, the division by the unit and the first heading all follow the
    // same choices.
    const TurnoverFilter f = filter();
    sourceTable_ = reports::turnoverSourceTable(f);
    const report::Data d = runWithCopy(reports::foturnbrokQuery(f));
    QList<reports::GridRow> rows;
    for (int r = 0; r < d.rows.size(); ++r)
        rows << reports::turnoverGridRow(d, r, reports::unitDivisor(f.unit), f.dateWise);
    QStringList headers = reports::turnoverHeaders();
    // Date-wise rows are grouped by trade date and carry no client, so the first column is headed
    // as a date. With no rows the usual headings stay.
    if (f.dateWise && !rows.isEmpty()) headers[0] = QStringLiteral("Date");
    fillMain(headers, rows);
}

// Takes its trades from FOCTRNMAST or SLBTRNMAST only: the summary table and the added custodian
// trades play no part in this statement.
void turnbrokco::foturnbrok_expiry() {
    const TurnoverFilter f = filter();
    const report::Data d = run(reports::foturnbrok_expiryQuery(f));
    QList<reports::GridRow> rows;
    // By expiry, the statement's first key is a date and the other two are NULL. In the other
    // options the keys are client, name, and a symbol, instrument or trade date, so the row
    // function is told which kind it gets.
    const bool expiry = f.gridOption == TurnoverFilter::GridOption::ExpiryDate;
    for (int r = 0; r < d.rows.size(); ++r) rows << reports::expiryGridRow(d, r, reports::unitDivisor(f.unit), expiry);
    fillMain(reports::expiryHeaders(f.gridOption), rows);
}

// One row per date and client: trades from FOCTRNMAST joined with charges from the ledger.
// Turnover is always quantity times trade price; the basis, instrument, user and RM code choices
// do not enter the statement.
void turnbrokco::foturn_cust() {
    const TurnoverFilter f = filter();
    const report::Data d = runWithCopy(reports::foturn_custQuery(f));
    QList<reports::GridRow> rows;
    for (int r = 0; r < d.rows.size(); ++r) rows << reports::custodianGridRow(d, r, reports::unitDivisor(f.unit));
    fillMain(reports::custodianHeaders(), rows);
}

// Adds up the cells of the main grid, not the database rows, so it must run after the grid is
// filled. It prefers the stored exact values, so the totals do not pick up the rounding of the
// display.
void turnbrokco::ShowGridTotal() {
    QList<reports::GridRow> rows;
    for (int r = 0; r < ui_->fp->rowCount(); ++r) {
        reports::GridRow row;
        for (int c = 0; c < 13; ++c) {
            const QTableWidgetItem* item = ui_->fp->item(r, c);
            // An edited cell counts as typed; else its exact value.
            const QVariant exact = item ? item->data(kExactRole) : QVariant();
            const QString text = item ? item->text() : QString();
            // A cell holding 1234.5 shows 1234.50; that equals its two-decimal form, so 1234.5 is
            // added. After typing 1300 the text matches neither form and 1300 is added. The second
            // comparison is for column 12, where a plain 5 is shown as 5 and not 5.00.
            const bool edited = exact.isValid() && db::decimalToText(db::decimalFromText(exact.toString()), 2) != text &&
                                exact.toString() != text;
            row << (exact.isValid() && !edited ? exact.toString() : text);
        }
        rows << row;
    }
    const QStringList totals = reports::gridTotals(rows);
    for (int c = 0; c < 13; ++c) {
        // The first three columns hold no amounts and get blank items. setItem replaces and
        // deletes the previous total.
        auto* item = c < 3 ? new QTableWidgetItem() : numberItem(totals[c], c < 12);
        ui_->Grid2->setItem(0, c, item);
    }
}

void turnbrokco::Show() {
    kit::runAction(this, [this] {
        // Read before any grid is touched, so a refused date leaves the last result standing.
        const TurnoverFilter f = filter();
        // An extra for these installations, not an alternative: the main grid is filled below as
        // well.
        if (common::session().CompanyName.startsWith(QLatin1String("ZAVRO"))) DateClientSymbolWise_zavro();
        if (f.gridOption != TurnoverFilter::GridOption::None)
            foturnbrok_expiry();
        else if (f.onlyCustodian)
            foturn_cust();
        else
            foturnbrok();
        ShowGridTotal();
    });
}

void turnbrokco::View() {
    kit::runAction(this, [this] { kit::ShowReport(showfoturnbrok(), QStringLiteral("Turnover/Brokerage Report"), true, this); });
}

void turnbrokco::DosPrint() {
    kit::runAction(this, [this] {
        // The text has to be written before the print script starts. If the export throws, the
        // script is not started.
        turnbrok_export();
        common::StartPrintScript(QStringLiteral("print"));
    });
}

void turnbrokco::Export() {
    kit::runAction(this, [this] { turnbrok_export(); });
}

// Depends on an earlier Show for its contents; only the date in two of the file names and the
// custodian box are read from the form now. Returns one message per file tried.
QStringList turnbrokco::ExportExcel() {
    // text() gives a copy, so the box keeps its dashes: dd-mm-yyyy becomes ddmmyyyy in the file
    // name.
    const QString d = ui_->Text2->text().remove(QLatin1Char('-'));
    QStringList said;
    // Each file is written on its own; a failure names its file and the others still go out.
    auto write = [&](const QString& name, const std::function<void(const QString&)>& writer) {
        const QString path = files::programFile(name);
        try {
            // A writer reports failure only by throwing a std::exception; one that returns
            // normally is announced as exported.
            writer(path);
            said << QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(path);
            ui::message(this, QStringLiteral("Message"), said.last(), ui::Icon::Information);
        } catch (const std::exception& e) {
            said << QStringLiteral("File Not Exported : ") + QDir::toNativeSeparators(path) + QStringLiteral("\n") + QString::fromUtf8(e.what());
            ui::message(this, QStringLiteral("Error"), said.last(), ui::Icon::Critical);
        }
    };
    write(QStringLiteral("TurnOverReport.xls"), [this](const QString& path) {
        QList<QList<report::Cell>> sheet;
        QList<report::Cell> heading;
        for (int c = 0; c < 13; ++c) {
            // The headings are read from the grid, so the sheet carries those of whichever
            // procedure filled it last.
            const QTableWidgetItem* h = ui_->fp->horizontalHeaderItem(c);
            heading << reports::sheetCell(h ? h->text() : QString(), true);
        }
        sheet << heading;
        for (int r = 0; r < ui_->fp->rowCount(); ++r) {
            QList<report::Cell> row;
            for (int c = 0; c < 13; ++c) {
                const QTableWidgetItem* item = ui_->fp->item(r, c);
                if (c >= 3 && item && item->data(kExactRole).isValid()) {
                    // Writes the stored exact value as a real number, not the shown text; two
                    // decimals are only its format, and column 12 has none. An empty value
                    // converts to 0.
                    report::Cell n = reports::sheetCell(item->data(kExactRole).toString().toDouble());
                    n.format = c < 12 ? QStringLiteral("0.00") : QString();
                    n.align = report::Align::Right;
                    row << n;
                } else
                    row << reports::sheetCell(item ? item->text() : QString());
            }
            sheet << row;
        }
        report::writeSheet(path, sheet, {12, 24, 10, 14, 14, 14, 14, 14, 14, 14, 12, 10, 10}, QStringLiteral("TurnOver"));
    });
    // Writes Grid3, the statement's own rows as runWithCopy stored them, not the arranged rows of
    // the main grid.
    write(QStringLiteral("TurnOverReport") + d + QStringLiteral(".xls"), [this](const QString& path) { common::ExportSpreadToExcel(ui_->Grid3, path); });
    // With only custodian trades chosen the third file is not written; the first two have been
    // tried by now.
    if (ui_->Check17->isChecked()) return said;
    write(QStringLiteral("TurnOverReport_New") + d + QStringLiteral(".xls"), [this](const QString& path) {
        QList<QList<report::Cell>> sheet;
        QList<report::Cell> heading;
        for (const QString& h : reports::zavroHeaders()) heading << reports::sheetCell(h, true);
        sheet << heading;
        // Grid4 is filled by DateClientSymbolWise_zavro, which Show runs only for some
        // installations. With no rows there, the sheet holds just its headings.
        for (int r = 0; r < ui_->Grid4->rowCount(); ++r) {
            QList<report::Cell> row;
            for (int c = 0; c < 14; ++c) row << reports::sheetCell(kit::cell(ui_->Grid4, r, c));
            sheet << row;
        }
        // One width for each of the 14 columns of Grid4; the list, the loop above and
        // setColumnCount(14) have to agree.
        report::writeSheet(path, sheet, {10, 10, 24, 12, 26, 8, 8, 8, 8, 14, 14, 14, 14, 14}, {});
    });
    return said;
}
