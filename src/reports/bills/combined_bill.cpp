/*
 * Produces the combined derivatives bill in three stages: a parameterised SQL statement over
 * trades, clients and bills, result rows widened by two heading fields, and a layout that groups
 * on those fields. The statement is a UNION ALL with one SELECT per entry of kParts, so the parts
 * must keep the same columns in the same order. Query results have to pass through combinedRows(),
 * with the captions from levyCaptions(), before the CombinedBillFO() layout can group them. Tables
 * are qualified with the session user as schema.
 */
#include "reports/bills/combined_bill.h"

#include "common/session.h"

namespace bills {

namespace {

struct PartSpec {
    const char* billPrefix;
    bool outer;          // the bill is outer-joined: trades without it stay
    const char* trades;  // the trade conditions
    const char* option;  // the OPTIONTYPE column
    const char* diff;
    const char* pvalue;
    const char* svalue;
};

// These are string literals, so the compiler joins them into the SQL around them. Missing
// brokerage counts as 0, because a NULL would turn the whole value into NULL.
#define Q "f.TRN_QTY"
#define K "COALESCE(f.TRN_BROK, 0)"
#define QP "(f.TRN_QTY * f.TRADEPRICE)"
// Futures expiry values by the client's brokerage flag.
#define EXPIRY_VALUE                                                                   \
    "CASE p.FOBROKFLAG WHEN 'P' THEN abs(" QP " - abs(" K ")) WHEN 'C' THEN abs(" QP \
    " + abs(" K ")) ELSE abs(" QP ") END"

// The trade conditions exclude each other, so UNION ALL puts no trade under two bill types. For
// futures expiry, quantity 50 at 200 with brokerage 25 gives 9975 for flag P, 10025 for C and
// 10000 otherwise. An option sale of -50 at 10 with brokerage 20 gives abs(-500 + 20) = 480.
const PartSpec kParts[] = {
    {"FDLY", false, "f.INSTRUMENT_TYPE LIKE 'SLB%' AND f.TRADE_DATE <> f.EXPIRYDATE", "f.OPTIONTYPE", "abs(" K ")",
     "abs(" QP " + " K ")", "abs(" QP " + " K ")"},
    {"FEXP", false, "f.INSTRUMENT_TYPE LIKE 'SLB%' AND f.TRADE_DATE = f.EXPIRYDATE", "f.TRADESTATUS", "abs(" K ")",
     EXPIRY_VALUE, EXPIRY_VALUE},
    {"OPTDLY", false, "f.INSTRUMENT_TYPE LIKE 'O%' AND f.TRADESTATUS NOT IN ('EX', 'AS')", "f.OPTIONTYPE", K,
     QP " + " K, "abs(" QP " + " K ")"},
    {"OPEXP", true, "f.INSTRUMENT_TYPE LIKE 'O%' AND f.TRADE_DATE = f.EXPIRYDATE AND f.TRADESTATUS IN ('EX', 'AS')",
     "f.OPTIONTYPE", K, QP " + " K, "abs(" QP " + " K ")"},
    {"OPTEXAS", true, "f.INSTRUMENT_TYPE LIKE 'O%' AND f.TRADE_DATE <> f.EXPIRYDATE AND f.TRADESTATUS IN ('EX', 'AS')",
     "f.OPTIONTYPE", K, QP " + " K, "abs(" QP " + " K ")"},
};

// The COALESCE matters for outer-joined parts, where a trade without a bill has NULL in every bill
// column.
QString amount(const char* column) { return QStringLiteral("COALESCE(b.%1, 0) AS %1").arg(QLatin1String(column)); }

}  // namespace

common::SqlStatement combinedBillStatement(const CombinedFilters& f) {
    const QString owner = common::session().user;
    common::SqlStatement s;
    QStringList parts;
    for (const PartSpec& part : kParts) {
        // The sign of the quantity decides the side: a purchase fills PVALUE and leaves SVALUE 0,
        // a sale does the reverse.
        QString sql = QStringLiteral(
                          "SELECT p.PAR_CODE, p.PAR_NAME, p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, b.BILLNO, b.BDATE, "
                          "p.ITAXNO, f.INSTRUMENT_TYPE || ' ' || f.SYMBOL || ' ' || upper(to_char(f.EXPIRYDATE, 'DDMONYYYY')) "
                          "AS CONTRACT, f.TRADE_DATE, %1 AS OPTIONTYPE, f.STRIKEPRICE, f.TRN_QTY, f.TRADEPRICE, f.NETPRICE, "
                          "f.TRADESTATUS, %2 AS DIFF, CASE WHEN " Q " > 0 THEN %3 ELSE 0 END AS PVALUE, "
                          "CASE WHEN " Q " < 0 THEN %4 ELSE 0 END AS SVALUE, ")
                          .arg(QLatin1String(part.option), QLatin1String(part.diff), QLatin1String(part.pvalue),
                               QLatin1String(part.svalue));
        QStringList amounts;
        for (const char* c : {"STAX", "NSETAX", "STAX_NSETAX", "STAX_BROK", "BROK", "STTAMT", "STAMP", "STAX_STAMP"})
            amounts << amount(c);
        // The bill conditions belong in the ON clause; in WHERE they would drop the unbilled
        // trades that the LEFT JOIN is there to keep.
        sql += amounts.join(QStringLiteral(", ")) +
               QStringLiteral(", b.BILLDATE, b.TAX1, b.STAX_TAX1, b.TAX2, b.STAX_TAX2 FROM %1.SLBTRNMAST f "
                              "JOIN %1.PARTYMST p ON p.PAR_CODE = f.CLIENTCODE %2 JOIN %1.FOBILL b ON "
                              "b.CLIENTID = f.CLIENTCODE AND b.BDATE = f.TRADE_DATE AND b.BILLNO LIKE ? "
                              "AND COALESCE(b.EXCHANGE, 'NFO') = ? "
                              "WHERE f.TRADE_DATE BETWEEN to_date(?, 'dd-mm-yyyy') AND to_date(?, 'dd-mm-yyyy') "
                              "AND COALESCE(f.EXCHANGE, 'NFO') = ? AND ")
                   .arg(owner, part.outer ? QStringLiteral("LEFT") : QString()) +
               QLatin1String(part.trades);
        // Arguments follow the question marks of this part: bill prefix, exchange of the bill,
        // both dates, exchange of the trade, then the optional client and branch. With a client
        // and no branch that makes 6 per part and 30 for the five parts.
        s.args << QString::fromLatin1(part.billPrefix) + QLatin1Char('%') << f.exchange << f.dateFrom << f.dateTo
               << f.exchange;
        if (!f.client.isEmpty()) {
            sql += QStringLiteral(" AND p.PAR_CODE = ?");
            s.args << f.client;
        }
        if (!f.branch.isEmpty()) {
            sql += QStringLiteral(" AND COALESCE(p.BRANCHIND, 'HO') = ?");
            s.args << f.branch;
        }
        parts << sql;
    }
    // A UNION is ordered by column position: client code, bill date, bill number, contract, trade
    // date, quantity. Inserting a column before any of these means renumbering. Unbilled trades
    // have no bill date and come last within their client.
    s.sql = parts.join(QStringLiteral("\nUNION ALL\n")) +
            QStringLiteral("\nORDER BY 1, 8 NULLS LAST, 7, 10, 11, 14");
    return s;
}

LevyCaptions levyCaptions(const QString& exchange) {
    const QString key = exchange == QLatin1String("NFO") ? QStringLiteral("FO") : exchange;
    const report::Data d = report::query(
        common::session().Con1,
        QStringLiteral("SELECT TAXTYPE, NARRATION FROM %1.TAX_DETAIL WHERE EXCHANGE = ? AND TAXTYPE IN ('TAX1', 'TAX2')")
            .arg(common::session().user),
        {key});
    LevyCaptions c;
    // Any type other than TAX1 can only be TAX2, because the query admits just these two.
    for (const QVariantList& r : d.rows)
        (r.value(0).toString() == QLatin1String("TAX1") ? c.tax1 : c.tax2) = r.value(1).toString();
    return c;
}

report::Definition CombinedBillFO(bool pageBreakAfterBill) {
    using report::Align;
    using report::Column;
    report::Definition d;
    d.pageHeader = QStringList{QStringLiteral("Combined Bills (F&O)"), QStringLiteral("Page {page}")};
    d.columns = {Column{"CONTRACT", "Contract", 26, Align::Left, {}},
                 Column{"OPTIONTYPE", "Opt", 3, Align::Left, {}},
                 Column{"STRIKEPRICE", "Strike", 10, Align::Right, "0.00"},
                 Column{"TRADE_DATE", "Trade Date", 10, Align::Left, "dd-MM-yyyy"},
                 Column{"TRN_QTY", "Quantity", 9, Align::Right, "0"},
                 Column{"TRADEPRICE", "Rate", 11, Align::Right, "0.0000"},
                 Column{"DIFF", "Brokerage", 10, Align::Right, "0.00"},
                 Column{"PVALUE", "Buy Value", 14, Align::Right, "0.00"},
                 Column{"SVALUE", "Sale Value", 14, Align::Right, "0.00"}};
    // The client group is the outer one and prints no subtotals; both group fields exist only
    // after combinedRows() has added them.
    report::Group client;
    client.field = QStringLiteral("BILL_CLIENT");
    client.footer = QString();
    report::Group bill;
    bill.field = QStringLiteral("BILL_HEAD");
    bill.footer = QStringLiteral("Bill Total");
    bill.subtotals = QStringList{"PVALUE", "SVALUE"};
    bill.pageBreakAfter = pageBreakAfterBill;
    d.groups = {client, bill};
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

// Columns are looked up by name before any row is read, so a missing one throws a ReportError even
// when there are no lines.
report::Data combinedRows(const report::Data& lines, const LevyCaptions& captions) {
    auto at = [&lines](const char* field) {
        const int i = lines.indexOf(QLatin1String(field));
        if (i < 0) throw report::ReportError(std::string("the combined bill has no column ") + field);
        return i;
    };
    const int code = at("PAR_CODE"), name = at("PAR_NAME"), billNo = at("BILLNO"), bdate = at("BDATE");
    const QString tax1 = captions.tax1.isEmpty() ? QStringLiteral("Tax1") : captions.tax1;
    const QString tax2 = captions.tax2.isEmpty() ? QStringLiteral("Tax2") : captions.tax2;
    const struct {
        QString label;
        int field;
    } charges[] = {{"Brokerage", at("BROK")},      {"Trn Charges", at("NSETAX")}, {"Stamp Duty", at("STAMP")},
                   {"STT", at("STTAMT")},          {"Service Tax", at("STAX")},   {tax1, at("TAX1")},
                   {"Stax_" + tax1, at("STAX_TAX1")}, {tax2, at("TAX2")},     {"Stax_" + tax2, at("STAX_TAX2")}};
    report::Data out;
    out.fields = lines.fields;
    out.fields << QStringLiteral("BILL_CLIENT") << QStringLiteral("BILL_HEAD");
    // Each row is copied because two values are appended, in the same order as the two field names
    // above. The charges go into the heading text since they repeat on every trade line of a bill
    // and must not be added up per line.
    for (QVariantList r : lines.rows) {
        QStringList parts{r.value(billNo).isNull() ? QStringLiteral("Without bill")
                                                   : QStringLiteral("Bill No %1  Date %2").arg(
                                                         r.value(billNo).toString(),
                                                         report::formatValue(r.value(bdate), "dd-MM-yyyy"))};
        // TAX1, TAX2 and their service tax reach this point without a COALESCE, so NULL is printed
        // as 0.00 here.
        for (const auto& c : charges)
            parts << QStringLiteral("%1 %2").arg(c.label,
                                                 report::formatValue(r.value(c.field).isNull() ? QVariant(0) : r.value(c.field),
                                                                     QStringLiteral("0.00")));
        r << r.value(code).toString() + QStringLiteral("  ") + r.value(name).toString() << parts.join(QStringLiteral("  "));
        out.rows << r;
    }
    return out;
}

}  // namespace bills
