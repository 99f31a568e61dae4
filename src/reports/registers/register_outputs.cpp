/*
 * Turns query results into what the register windows show, print and write: grid rows as text,
 * report layouts, a comma-separated file and a fixed-width file. Cells are mostly read by field
 * name through at(), with textAt() for text and numberAt() for amounts, so a null or absent field
 * becomes empty text or zero; the trade details go by column position instead. Grid amounts stay
 * decimal until they are written as text. The turnover grids add a quicker path over whole
 * numbers, which has to give the same text as the decimal one. The layout functions run no query:
 * they name fields that the query's result must supply.
 */
#include "reports/registers/register_outputs.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <limits>

#include "common/exchange_params.h"
#include "common/text/number_text.h"
#include "common/text_helpers.h"
#include "platform/db/decimal_text.h"

namespace reports {

namespace {

// A field the result lacks gives the shared null value, not an error, which lets one row builder
// serve queries with different columns. The row is not checked and must exist. The reference
// points into d, so it lasts only while d is left unchanged.
const QVariant& at(const report::Data& d, int row, const QString& field) {
    static const QVariant none;
    // The readers upper-case the field names, and the grids ask for them so: an exact match is
    // found without upper-casing every name on the way, as Data::indexOf does for any spelling.
    int i = d.fields.indexOf(field);
    if (i < 0) i = d.indexOf(field);
    return i < 0 ? none : d.rows[row][i];
}

QString textAt(const report::Data& d, int row, const QString& field) {
    const QVariant& v = at(d, row, field);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    return v.toString();
}

QString exact(const db::Decimal& v) { return db::decimalToText(v); }

// The first character of the format decides the alignment: "0.00" or a format starting with #
// marks a number and goes right, while "dd-MM-yyyy" or no format at all goes left.
report::Column col(const char* field, const char* heading, int width, const char* format = "") {
    const QString f = QString::fromLatin1(format);
    const bool number = f.startsWith(QLatin1Char('0')) || f.startsWith(QLatin1Char('#'));
    return {QString::fromLatin1(field), QString::fromLatin1(heading), width, number ? report::Align::Right : report::Align::Left, f};
}

// The amount fields of the main grid and of the grid options' grids, made once: a grid asks for
// them on every row.
const QString kTurns[] = {QStringLiteral("FUT_BUYTURN"), QStringLiteral("FUT_SALETURN"), QStringLiteral("FUT_TURN"),
                          QStringLiteral("OPT_BUYTURN"), QStringLiteral("OPT_SALETURN"), QStringLiteral("OPT_TURN")};
// These are written as read whatever the divisor, so brokerage and lots keep their own unit when
// the turnovers are scaled. Their order is that of the last three grid columns.
const QString kUndivided[] = {QStringLiteral("BROK"), QStringLiteral("FUT_LOT"), QStringLiteral("OPT_LOT")};

// A value of a plain number's server text (up to 18 digits, as plainWhole reads it).
bool plainAt(const report::Data& d, int row, const QString& field, long long& n, int& places) {
    // On success the value is n / 10^places: n 123450 with places 2 stands for 1234.50. A null
    // cell fails here, which sends the caller to the decimal path.
    const QVariant& v = at(d, row, field);
    return !v.isNull() && db::plainWhole(v.toString(), n, places);
}

// n / 10^places as exact() writes it, trailing zeros dropped; false when that needs more than a
// long long.
bool plainText(__int128 n, int places, QString& out) {
    // Only zeros after the point are dropped: 123450 with 2 places becomes 12345 with 1, written
    // 1234.5, while 1200 with 0 places stays as it is.
    while (places > 0 && n % 10 == 0) {
        n /= 10;
        --places;
    }
    // Tested after the zeros are gone, when more values fit, and before the cast, which would
    // otherwise cut off the high bits without notice.
    if (n < std::numeric_limits<long long>::min() || n > std::numeric_limits<long long>::max()) return false;
    out = db::fixedText(static_cast<long long>(n), places);
    return true;
}

// An amount's text as exact(numberAt()) writes it. The server's text of a plain number of up to
// 18 digits (every sum of these grids) is that text with its trailing zeros dropped, so it is
// read as a whole number rather than through the decimal type.
QString amountText(const report::Data& d, int row, const QString& field) {
    long long n = 0;
    int places = 0;
    QString out;
    // Null, empty or longer values fail one of the two steps and take the decimal path, where null
    // and empty text count as zero.
    if (!plainAt(d, row, field, n, places) || !plainText(n, places, out)) return exact(numberAt(d, row, field));
    return out;
}

// The "Total Turn" of a row, the futures' and the options' turnover summed, as exact() writes
// it. Undivided and both plain, they are added as whole numbers at the larger scale (exact, as
// the decimal type is); otherwise through the decimal type.
QString totalTurnText(const report::Data& d, int row, qint64 divisor) {
    long long fut = 0, opt = 0;
    int futPlaces = 0, optPlaces = 0;
    // Indexes 2 and 5 are FUT_TURN and OPT_TURN, so the order of kTurns matters here as well as
    // for the grid columns. Any other divisor needs a real division and is left to the decimal
    // type.
    if (divisor == 1 && plainAt(d, row, kTurns[2], fut, futPlaces) && plainAt(d, row, kTurns[5], opt, optPlaces)) {
        const int places = std::max(futPlaces, optPlaces);
        // Widened before scaling, since an 18-digit value multiplied by ten a few times no longer
        // fits a long long.
        __int128 sum = fut, other = opt;
        // Both values are brought to the larger scale before adding: 12.5 (125, 1 place) and 3.25
        // (325, 2 places) become 1250 and 325, and their sum 1575 with 2 places is written 15.75.
        for (int p = futPlaces; p < places; ++p) sum *= 10;
        for (int p = optPlaces; p < places; ++p) other *= 10;
        if (QString out; plainText(sum + other, places, out)) return out;
    }
    // Added first and divided once, so the division is applied to the exact sum and not to each
    // part.
    return exact((numberAt(d, row, kTurns[2]) + numberAt(d, row, kTurns[5])) / divisor);
}

// Columns 4 to 13 of the main grid and of the grid options' grids. In the grid's own unit (a
// divisor of 1) the turnovers are shown as read, with no decimal division.
void turnoverAmounts(GridRow& out, const report::Data& d, int row, qint64 divisor) {
    // Ten cells are appended: six turnovers, the total and three undivided values. The caller must
    // have put exactly three cells before them, or the amounts shift against the headings. The
    // divisor must not be zero.
    for (const QString& c : kTurns) out << (divisor == 1 ? amountText(d, row, c) : exact(numberAt(d, row, c) / divisor));
    out << totalTurnText(d, row, divisor);
    for (const QString& c : kUndivided) out << amountText(d, row, c);
}

QString csvValue(const QString& v) {
    // Quotes are added only where a comma, a quote or a line break would otherwise split or garble
    // the cell. Inner quotes are doubled, so 5" pipe becomes "5"" pipe".
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r')))
        return v;
    QString q = v;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

db::Decimal numberAt(const report::Data& d, int row, const QString& field) {
    const QVariant& v = at(d, row, field);
    // Null, absent and empty cells count as zero, so the sums below need no checks of their own.
    // Other text goes to the decimal parser as it stands.
    if (v.isNull() || v.toString().isEmpty()) return db::Decimal(0);
    return db::decimalFromText(v.toString());
}

QStringList turnoverHeaders() {
    return {QStringLiteral("Code"),         QStringLiteral("Name"),          QStringLiteral("Branch"),
            QStringLiteral("Fut_Buy Turnover"), QStringLiteral("Fut Sale TurnOver"), QStringLiteral("Fut Turn"),
            QStringLiteral("Opt Buy Turnover"), QStringLiteral("Opt Sale Turn"), QStringLiteral("Opt Turn"),
            QStringLiteral("Total Turn"),   QStringLiteral("Brokerage"),     QStringLiteral("FUT LOT"),
            QStringLiteral("OPT LOT")};
}

// Gives thirteen cells in the order of turnoverHeaders(): three texts here and ten from
// turnoverAmounts(). A date-wise row carries the trade date in the first cell in place of the
// client code, and its name and branch come out empty when the result has no such fields.
GridRow turnoverGridRow(const report::Data& d, int row, qint64 divisor, bool dateWise) {
    GridRow out;
    out.reserve(13);
    out << (dateWise ? textAt(d, row, QStringLiteral("TRADE_DATE")) : textAt(d, row, QStringLiteral("CLIENT")))
        << textAt(d, row, QStringLiteral("NAME")) << textAt(d, row, QStringLiteral("BRANCH"));
    turnoverAmounts(out, d, row, divisor);
    return out;
}

// Starts from the main grid's headings and renames a single one, so the amount columns keep their
// positions and expiryGridRow() can share turnoverAmounts() with the main grid.
QStringList expiryHeaders(TurnoverFilter::GridOption option) {
    QStringList h = turnoverHeaders();
    switch (option) {
    case TurnoverFilter::GridOption::None:
    case TurnoverFilter::GridOption::ExpiryDate:
        h[0] = QStringLiteral("Expiry date");
        break;
    case TurnoverFilter::GridOption::ClientSymbol:
        h[2] = QStringLiteral("SymboL");
        break;
    case TurnoverFilter::GridOption::ClientInstrument:
        h[2] = QStringLiteral("Instrument Type");
        break;
    case TurnoverFilter::GridOption::ClientDate:
        h[2] = QStringLiteral("Trade Date");
        break;
    }
    return h;
}

GridRow expiryGridRow(const report::Data& d, int row, qint64 divisor, bool expiryGrid) {
    GridRow out;
    // The expiry grid has one key, but the cells of the other two are still added, empty, so that
    // the amounts start at the fourth column in both kinds of grid.
    out << textAt(d, row, QStringLiteral("KEY1")) << (expiryGrid ? QString() : textAt(d, row, QStringLiteral("KEY2")))
        << (expiryGrid ? QString() : textAt(d, row, QStringLiteral("KEY3")));
    turnoverAmounts(out, d, row, divisor);
    return out;
}

QStringList custodianHeaders() {
    return {QStringLiteral("Trade Date"), QStringLiteral("Client Code"), QStringLiteral("Client Name"), QStringLiteral("Trades Count"),
            QStringLiteral("Turnover"),   QStringLiteral("Buy TurnOver"), QStringLiteral("Sale TurnOver"), QStringLiteral("Brok"),
            QStringLiteral("Trxn. Tax"),  QStringLiteral("Stamp Duty"),  QStringLiteral("STT"),           QStringLiteral("GST"),
            QStringLiteral("Total Exp.")};
}

GridRow custodianGridRow(const report::Data& d, int row, qint64 divisor) {
    GridRow out;
    // TRADES is a count and stays undivided; the nine amounts after it are scaled by the divisor,
    // which must not be zero.
    out << textAt(d, row, QStringLiteral("TRADE_DATE")) << textAt(d, row, QStringLiteral("CLIENT"))
        << textAt(d, row, QStringLiteral("NAME")) << exact(numberAt(d, row, QStringLiteral("TRADES")));
    // The order has to follow custodianHeaders(), because the cells carry no names: FSTAMP lands
    // under "Stamp Duty" and FSTTZ under "STT".
    for (const char* c : {"TURNOVER", "BUYTURN", "SALETURN", "BROK", "TRXNTAX", "FSTAMP", "FSTTZ", "GST", "TOTALEXP"})
        out << exact(numberAt(d, row, QLatin1String(c)) / divisor);
    return out;
}

// Adds up the text of the finished rows, so the totals are in the unit the grid shows, after any
// divisor. Three empty cells stand under the text columns, then come the sums of columns 3 to 12:
// cells 10.5 and 2 give 12.5. With no rows each sum is zero.
QStringList gridTotals(const QList<GridRow>& rows) {
    QStringList out{QString(), QString(), QString()};
    for (int c = 3; c < 13; ++c) {
        db::Decimal sum(0);
        for (const GridRow& r : rows) {
            QString n;
            // Short rows and cells that do not read as numbers are passed over and add nothing.
            if (c < r.size() && common::readNumber(r[c], &n)) sum += db::decimalFromText(n);
        }
        out << exact(sum);
    }
    return out;
}

// Row 0 holds the client and name, the trades start at row 1, and the totals are appended last.
// Few trades leave empty rows in between, so the totals stay on the row with index kCustClientRows
// - 1; with more trades the grid grows and the totals follow the last one directly.
QList<GridRow> custClientGrid(const report::Data& d, const QString& client, const QString& name) {
    const GridRow empty(13);
    QList<GridRow> rows(kCustClientRows - 1, empty);
    if (!d.rows.isEmpty()) {
        // Without trades the client and name stay blank too, but the empty rows and the totals row
        // are still returned.
        rows[0][0] = client;
        rows[0][1] = name;
    }
    db::Decimal brok(0), stt(0), stax(0);
    int at = 1;
    for (int r = 0; r < d.rows.size(); ++r, ++at) {
        // The position moves on by one per trade, so a single appended row is always enough.
        if (at >= rows.size()) rows << empty;
        const db::Decimal b = numberAt(d, r, QStringLiteral("brok")), s = numberAt(d, r, QStringLiteral("stt")),
                          t = numberAt(d, r, QStringLiteral("stax"));
        // The totals gather the values as read, not the rounded cells, so a total can differ in
        // its last digit from the sum of the cells above it.
        brok += b;
        stt += s;
        stax += t;
        auto two = [](const db::Decimal& v) { return db::decimalToText(v, 2); };
        // The cell order fixes the indexes used for the totals below: brokerage is 9, stax 10, stt
        // 11 and their sum 12. Only stt is written with four decimals, as it is in the totals row.
        rows[at] = GridRow{textAt(d, r, QStringLiteral("trade_date")), textAt(d, r, QStringLiteral("symbol")),
                           textAt(d, r, QStringLiteral("expirydate")), two(numberAt(d, r, QStringLiteral("strikeprice"))),
                           textAt(d, r, QStringLiteral("optiontype")), textAt(d, r, QStringLiteral("bsind")),
                           db::decimalToText(numberAt(d, r, QStringLiteral("trn_qty")), 0), two(numberAt(d, r, QStringLiteral("tradeprice"))),
                           two(numberAt(d, r, QStringLiteral("turnover"))), two(b), two(t), db::decimalToText(s, 4), two(b + s + t)};
    }
    GridRow totals = empty;
    totals[9] = db::decimalToText(brok, 2);
    totals[10] = db::decimalToText(stax, 2);
    totals[11] = db::decimalToText(stt, 4);
    totals[12] = db::decimalToText(brok + stt + stax, 2);
    rows << totals;
    return rows;
}

QStringList zavroHeaders() {
    return {QStringLiteral("Date"),     QStringLiteral("Code"),      QStringLiteral("Name"),       QStringLiteral("Symbol"),
            QStringLiteral("Contracts"), QStringLiteral("Status"),   QStringLiteral("Exchange"),   QStringLiteral("Brcode"),
            QStringLiteral("State"),     QStringLiteral("Buy Turn"), QStringLiteral("Sell Turn"),  QStringLiteral("Total Turn"),
            QStringLiteral("BuyExp Turn"), QStringLiteral("SellExp Turn")};
}

// Each row has nine text cells and then five amounts, fourteen in the order of zavroHeaders(). One
// more row is always appended for the total, even when the result is empty.
QList<GridRow> zavroGrid(const report::Data& d) {
    QList<GridRow> rows;
    db::Decimal total(0);
    for (int r = 0; r < d.rows.size(); ++r) {
        GridRow out;
        for (const char* c : {"TRADE_DATE", "CLIENTCODE", "PAR_NAME", "SYMBOL", "SECURITYNAME", "STATUS", "EXCHANGE", "BRCODE",
                              "DEALING_STATECD"})
            out << textAt(d, r, QLatin1String(c));
        for (const char* c : {"BUYTURN", "SELLTURN", "TOTALTURN", "BUYEXPTURN", "SELLEXPTURN"})
            out << db::decimalToText(numberAt(d, r, QLatin1String(c)), 2);
        // Taken from the data and not from the cell just written, so rounding to two decimals does
        // not build up in the total.
        total += numberAt(d, r, QStringLiteral("TOTALTURN"));
        rows << out;
    }
    GridRow last;
    for (int c = 0; c < 14; ++c) last << QString();
    // Index 11 is the "Total Turn" column; the other cells of the closing row stay empty.
    last[11] = db::decimalToText(total, 2);
    rows << last;
    return rows;
}

QStringList tradeDetailHeadings() {
    return {QStringLiteral("Order Time"), QStringLiteral("Trade Time"), QStringLiteral("Trade Date"),  QStringLiteral("Order No."),
            QStringLiteral("Trade No."),  QStringLiteral("Contract Note No."), QStringLiteral("Party Code"), QStringLiteral("Party Name"),
            QStringLiteral("Scrip Name"), QStringLiteral("Pur. Qty"),   QStringLiteral("Sale Qty"),    QStringLiteral("Total Qty"),
            QStringLiteral("Mkt Rate"),   QStringLiteral("Net Rate"),   QStringLiteral("Brok"),        QStringLiteral("Value"),
            QStringLiteral("Series ID (Stk./Opt.)")};
}

GridRow tradeDetailRow(const report::Data& d, int row) {
    GridRow out;
    // Columns are taken by position, so the query must select them in the order of
    // tradeDetailHeadings(). Columns past the seventeenth are ignored, and a result with fewer
    // gives a shorter row.
    for (int c = 0; c < d.fields.size() && c < 17; ++c) {
        const QVariant v = d.rows[row][c];
        if (v.isNull()) {
            out << QString();
        } else if (v.typeId() == QMetaType::QDate) {
            // Decided by the value's type before its position, so a date is written as one in
            // whatever column it arrives.
            out << v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        } else if (c >= 9 && c <= 15) {
            out << common::defaultNumberText(v.toString());
        } else {
            out << v.toString();
        }
    }
    return out;
}

// Builds on the grid's own row, so file and grid agree except for dates, which are written anew
// with a month name. The heading line is fixed text in the same column order and has to change
// together with tradeDetailRow().
void writeTradeDetailText(const QString& path, const report::Data& d) {
    report::TextFile file(path);
    file.line(QStringLiteral("TRADE_ORDERTIME,TRADE_TRADETIME,TRADE_DATE,ORDER_NO,TRADE_NO,CONTRACT_NOTE_NO,CODE,NAME,SCRIP_NAME,"
                             "PURQTY,SALEQTY,TOTAL_QTY,TRN_MKTRATE,TRN_NETRATE,TRN_BROK,VALUE,SERIES ID"));
    // Keeps the month names English whatever the locale of the machine.
    const QLocale english(QLocale::English);
    for (int r = 0; r < d.rows.size(); ++r) {
        QString line;
        const GridRow cells = tradeDetailRow(d, r);
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant v = d.rows[r][c];
            // The raw value is looked up again because the cell already holds the date as text.
            // This works since tradeDetailRow() gives one cell per column, in the same order.
            const QString text = v.typeId() == QMetaType::QDate && !v.isNull() ? english.toString(v.toDate(), QStringLiteral("dd-MMM-yyyy"))
                                                                               : cells[c];
            line += csvValue(text) + QLatin1Char(',');
        }
        file.line(line);
    }
    file.commit();
}

// Writes one line per position with no heading and no separators, so a field is known only by its
// place. The widths 10, 30, 10, 2, 10, 9, 12, 9, 12 and 9 add up to 113 characters; changing one
// moves every field after it.
void writeNetPositionFixed(const QString& path, const report::Data& d) {
    report::TextFile file(path);
    for (int r = 0; r < d.rows.size(); ++r) {
        QString code = textAt(d, r, QStringLiteral("CLIENTCODE")), contract = textAt(d, r, QStringLiteral("SECURITYNAME")),
                option = textAt(d, r, QStringLiteral("OPTIONTYPE")), expiry = textAt(d, r, QStringLiteral("EXPIRYDATE"));
        // The cast drops any fraction and needs a quantity within the 32-bit range, about 2.1
        // billion either way.
        auto whole = [&](const char* f) { return qint32(db::decimalToDouble(numberAt(d, r, QLatin1String(f)))); };
        auto real = [&](const char* f) { return db::decimalToDouble(numberAt(d, r, QLatin1String(f))); };
        file.line(common::PadRight(code, 10) + common::PadRight(contract, 30) + common::PadRight(expiry, 10) +
                  common::PadRight(option, 2) + common::PadLeftDouble(real("STRIKEPRICE"), 10) + common::PadLeftLong(whole("BUYQTY"), 9) +
                  common::PadLeftDouble(real("BUYRATE"), 12) + common::PadLeftLong(whole("SALEQTY"), 9) +
                  common::PadLeftDouble(real("SALERATE"), 12) + common::PadLeftLong(whole("NETQTY"), 9));
    }
    file.commit();
}

report::Cell sheetCell(const QVariant& value, bool bold) {
    report::Cell c;
    c.value = value;
    c.bold = bold;
    return c;
}

// The leading columns depend on the filter: a date when date-wise, none when consolidated,
// otherwise code and name. Date-wise is tested first and wins when both are set, as in
// TRBrokFOOrder(), which must sort the rows to suit the groups made here.
report::Definition TRBrokFO(const TurnoverFilter& f) {
    using Type = TurnoverFilter::ReportType;
    report::Definition d;
    d.titleLines = {QStringLiteral("Turnover/Brokerage Report"),
                    QStringLiteral("%1 To %2").arg(f.dateFrom.toString(QStringLiteral("dd-MM-yyyy")),
                                                   f.dateTo.toString(QStringLiteral("dd-MM-yyyy")))};
    d.pageHeader = {QStringLiteral("Page {page}")};
    if (f.dateWise)
        d.columns << col("TRADE_DATE", "Date", 10, "dd-MM-yyyy");
    else if (!f.consolidated)
        d.columns << col("CLIENT", "Code", 10) << col("NAME", "Name", 24);
    if (f.tradeTypeBreakUp) d.columns << col("TRADETYPE", "Type", 6);
    // SLB trades are stored as futures: on an SLB exchange their columns say so.
    const QString family = common::SegmentName(f.exchange) == QLatin1String("SLB") ? QStringLiteral("SLB") : QStringLiteral("Fut");
    const auto futures = [&](const char* field, const char* heading) {
        report::Column c = col(field, heading, 14, "0.00");
        // The headings passed in are only the second half, hence the leading space or line break:
        // "Fut" and " Buy\nTurnover" join to "Fut Buy" over "Turnover", while FUT_TURN gets "Fut"
        // over "Turnover".
        c.heading = family + c.heading;
        return c;
    };
    d.columns << futures("FUT_BUYTURN", " Buy\nTurnover") << futures("FUT_SALETURN", " Sale\nTurnover")
              << futures("FUT_TURN", "\nTurnover") << col("OPT_BUYTURN", "Opt Buy\nTurnover", 14, "0.00")
              << col("OPT_SALETURN", "Opt Sale\nTurnover", 14, "0.00") << col("OPT_TURN", "Opt\nTurnover", 14, "0.00")
              << col("BROK", "Brokerage", 12, "0.00");
    const QStringList sums{QStringLiteral("FUT_BUYTURN"), QStringLiteral("FUT_SALETURN"), QStringLiteral("FUT_TURN"),
                           QStringLiteral("OPT_BUYTURN"), QStringLiteral("OPT_SALETURN"), QStringLiteral("OPT_TURN"), QStringLiteral("BROK")};
    d.totals = sums;
    // Groups nest in the order of the calls, so the outer one must be added first. Each carries
    // the same sums as the grand total.
    auto group = [&](const char* field, const char* label) {
        report::Group g;
        g.field = QString::fromLatin1(field);
        g.header = QStringLiteral("%1 : {value}").arg(QLatin1String(label));
        g.footer = QStringLiteral("Total {value}");
        g.subtotals = sums;
        d.groups << g;
    };
    // Date-wise and consolidated reports get no groups, since they print no client rows that could
    // be gathered by branch or group.
    if (!f.dateWise && !f.consolidated) {
        switch (f.reportType) {
        case Type::Clientwise:
            break;
        case Type::BranchwiseDetail:
        case Type::BranchwiseSummary:
            group("BRANCH", "Branch");
            break;
        case Type::GroupwiseDetail:
        case Type::GroupwiseSummary:
            group("GRP", "Group");
            break;
        case Type::BranchGroupSummary:
            group("BRANCH", "Branch");
            group("GRP", "Group");
            break;
        case Type::SubBranchSummary:
            group("SUBBRANCH", "Sub Branch");
            break;
        }
    }
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    d.landscape = true;
    d.paperMm = QSizeF(377.825, 279.4);  // US standard fanfold, 14 7/8 by 11 inches
    return d;
}

// The sort must lead with the group fields in the order TRBrokFO() adds them, so that the rows of
// a group stand together: BranchGroupSummary sorts by BRANCH, then GRP, and only then by CLIENT.
QString TRBrokFOOrder(const TurnoverFilter& f) {
    using Type = TurnoverFilter::ReportType;
    if (f.dateWise) return QStringLiteral("TRADE_DATE, TRADETYPE");
    if (f.consolidated) return QStringLiteral("TRADETYPE");
    switch (f.reportType) {
    case Type::BranchwiseDetail:
    case Type::BranchwiseSummary:
        return QStringLiteral("BRANCH, CLIENT, TRADETYPE");
    case Type::GroupwiseDetail:
    case Type::GroupwiseSummary:
        return QStringLiteral("GRP, CLIENT, TRADETYPE");
    case Type::BranchGroupSummary:
        return QStringLiteral("BRANCH, GRP, CLIENT, TRADETYPE");
    case Type::SubBranchSummary:
        return QStringLiteral("SUBBRANCH, CLIENT, TRADETYPE");
    case Type::Clientwise:
        break;
    }
    // Reached for the client-wise report, which has no group field to put first.
    return QStringLiteral("CLIENT, TRADETYPE");
}

// Title, header and group are common to the three kinds; the branches choose the columns and the
// sums. A kind other than 0 or 1 gives Summary2, matching what layoutKind() returns.
report::Definition intcommLayout(int kind, const QDate& from, const QDate& to) {
    report::Definition d;
    d.titleLines = {QStringLiteral("Introducer Commission Report (F&O)"),
                    QStringLiteral("From %1 To %2").arg(from.toString(QStringLiteral("dd-MM-yyyy")), to.toString(QStringLiteral("dd-MM-yyyy")))};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    report::Group g;
    g.field = QStringLiteral("INTRO");
    g.header = QStringLiteral("Introducer : {value} {INAME}");
    g.footer = QStringLiteral("Total {value}");
    if (kind == 0) {
        d.titleLines[0] += QStringLiteral(" - Detail");
        d.columns = {col("CODE", "Code", 10),          col("NAME", "Name", 22),           col("TURN", "Turnover\n(Lakh)", 10, "0.00"),
                     col("TOTBROK", "Brokerage", 11, "0.00"), col("PAIDBROK", "Paid Brok", 11, "0.00"),
                     col("CREDIT_BROK", "Credit Brok", 11, "0.00"), col("EARNBROK", "Earned", 11, "0.00"),
                     col("INTRO2BROK", "Intro II", 11, "0.00")};
        g.subtotals = {QStringLiteral("TURN"), QStringLiteral("TOTBROK"), QStringLiteral("PAIDBROK"), QStringLiteral("CREDIT_BROK"),
                       QStringLiteral("EARNBROK"), QStringLiteral("INTRO2BROK")};
    } else if (kind == 1) {
        d.titleLines[0] += QStringLiteral(" - Summary1");
        d.columns = {col("CODE", "Code", 10), col("NAME", "Name", 22), col("SHR", "Share %", 8, "0.00"),
                     col("TOTBROK", "Brokerage", 11, "0.00"), col("TOT_SHR", "Broker Part", 11, "0.00"),
                     col("TOT_INTRO", "Intro Part", 11, "0.00")};
        // SHR is left out because percentages of different clients do not add up to a meaningful
        // figure.
        g.subtotals = {QStringLiteral("TOTBROK"), QStringLiteral("TOT_SHR"), QStringLiteral("TOT_INTRO")};
    } else {
        d.titleLines[0] += QStringLiteral(" - Summary2");
        d.columns = {col("BRANCH", "Branch", 8), col("CODE", "Code", 10), col("NAME", "Name", 22), col("TURN", "Turnover\n(Lakh)", 10, "0.00"),
                     col("NTAX_DUMMY", "Trxn Chrg", 11, "0.00"), col("OTHCHRG_DUMMY", "Oth Chrg", 10, "0.00"),
                     col("TOTBROK", "Brokerage", 11, "0.00"), col("PAIDBROK", "Paid Brok", 11, "0.00")};
        g.subtotals = {QStringLiteral("TURN"), QStringLiteral("NTAX_DUMMY"), QStringLiteral("OTHCHRG_DUMMY"), QStringLiteral("TOTBROK"),
                       QStringLiteral("PAIDBROK")};
    }
    d.groups = {g};
    // The grand totals repeat the group's sums, so a field added to a branch's subtotals is
    // totalled at both levels.
    d.totals = g.subtotals;
    return d;
}

// Groups the charges by client code, with the name taken from par_name in the group header. The
// group sets no footer text of its own, only subtotals.
report::Definition CustChrgFORP(const QDate& tradeDate) {
    report::Definition d;
    d.titleLines = {QStringLiteral("Custodian Charges Report (F&O)"),
                    QStringLiteral("Trade Date : %1").arg(tradeDate.toString(QStringLiteral("dd-MM-yyyy")))};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col("instrument_type", "Inst", 6),  col("symbol", "Symbol", 12),       col("expirydate", "Expiry", 10, "dd-MM-yyyy"),
                 col("option_type", "Op", 2),        col("strikeprice", "Strike", 10, "0.00"), col("brok", "Charges", 12, "0.00"),
                 col("totalstt", "STT", 10, "0")};
    report::Group g;
    g.field = QStringLiteral("clientcode");
    g.header = QStringLiteral("{value} {par_name}");
    g.subtotals = {QStringLiteral("brok"), QStringLiteral("totalstt")};
    d.groups = {g};
    d.totals = g.subtotals;
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

report::Definition TRXNREG_FORP(const QString& fromText, const QString& toText) {
    report::Definition d;
    // Both dates arrive as text and are printed as given. The two-argument arg() fills both places
    // in one pass, so a percent sign in the first text cannot be taken for the second place.
    d.titleLines = {QStringLiteral("Register of Transactions"), QStringLiteral("From %1 To %2").arg(fromText, toText)};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col("TRADE_DATE", "Date", 10, "dd-MM-yyyy"), col("CLIENTNAME", "Client", 22),   col("SYMBOL", "Symbol", 10),
                 col("EXPIRYDATE", "Expiry", 10, "dd-MM-yyyy"), col("OPTIONTYPE", "Op", 2),     col("STRIKEPRICE", "Strike", 10, "0.00"),
                 col("QTY", "Qty", 9, "0"),                     col("MKTRATE", "Mkt Rate", 11, "0.00"),
                 col("NETRATE", "Net Rate", 11, "0.00"),        col("VALUE", "Value", 14, "0.00"), col("USERID", "User", 8),
                 col("TRADE_TIME", "Time", 8)};
    // Only the value is totalled; the rates and the quantities of different contracts are listed
    // without a sum.
    d.totals = {QStringLiteral("VALUE")};
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

report::Definition netposfo(const QString& exchange, const QDate& asOn) {
    report::Definition d;
    d.titleLines = {QStringLiteral("Net Position"),
                    QStringLiteral("Exchange : %1   As On : %2").arg(exchange, asOn.toString(QStringLiteral("dd-MM-yyyy")))};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {col("SECURITYNAME", "Contract", 26),       col("STRIKEPRICE", "Strike", 10, "0.00"), col("OPTIONTYPE", "Op", 2),
                 col("BUYQTY", "Buy Qty", 9, "0"),          col("BUYVALUE", "Buy Value", 14, "0.00"),
                 col("BUYRATE", "Buy Rate", 10, "0.00"),    col("SALEQTY", "Sale Qty", 9, "0"),
                 col("SALEVALUE", "Sale Value", 14, "0.00"), col("SALERATE", "Sale Rate", 10, "0.00"), col("NETQTY", "Net Qty", 9, "0")};
    report::Group g;
    g.field = QStringLiteral("CLIENTCODE");
    g.header = QStringLiteral("{value} {PAR_NAME}");
    // Only the money values are summed per client and overall, since quantities and average rates
    // of different contracts cannot sensibly be added.
    g.subtotals = {QStringLiteral("BUYVALUE"), QStringLiteral("SALEVALUE")};
    d.groups = {g};
    d.totals = g.subtotals;
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    return d;
}

}  // namespace reports
