/*
 * Builds the bill summary in two forms from the same row fields: text rows for a grid and column
 * layouts for a report. summaryStatement selects the query, summaryGridRows turns its result into
 * 19 formatted cells a row, and summaryTotals adds up such cells rather than the raw values.
 * kGridFields, the headings and the number 19 in summaryTotals describe the same columns and have
 * to change together.
 */
#include "reports/bills/bill_summary.h"

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"
#include "reports/queries/report_queries.h"

namespace bills {

namespace {

// The row fields of the grid columns, in order.
const char* const kGridFields[] = {"BDATE",   "PARTY_CD", "PAR_NAME", "MOBILENOS", "BILLNO", "GROSSAMT", "BROK",
                                   "NSETAX",  "STTAMT",   "STAMP",    "TOTMINBROK", "STAX",  "TAX1",     "TAX2",
                                   "DEBIT",   "CREDIT",   "FINBAL",   "FUTTURN",   "OPTTURN"};
// Index 5 is GROSSAMT; that field and those after it are formatted and totalled as amounts, so a
// text column added before it moves this number.
constexpr int kFirstAmount = 5;  // zero-based: "Gross Amount"

using report::Align;
using report::Column;

report::Definition summaryDefinition(const QList<Column>& amounts) {
    report::Definition d;
    d.titleLines = QStringList{QStringLiteral("F&O Bill Summary")};
    d.pageHeader = QStringList{QStringLiteral("Page {page}")};
    d.columns = {Column{"PARTY_CD", "Code", 10, Align::Left, {}}, Column{"PAR_NAME", "Name", 24, Align::Left, {}},
                 Column{"BILLNO", "Bill No", 16, Align::Left, {}}};
    d.columns += amounts;
    for (const Column& c : amounts) d.totals << c.field;
    d.linesPerPage = 60;
    d.charsPerInch = 14;
    return d;
}

Column amount(const char* field, const char* heading) { return Column{field, heading, 12, Align::Right, "0.00"}; }

}  // namespace

common::SqlStatement summaryStatement(const SummaryChoice& c) {
    const SummaryFilters& f = c.filters;
    const QString stt = c.separateStt ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.grouping == SummaryGrouping::ClientWise)
        return reports::GetBillSummaryQuery(f.dateFrom, f.dateTo, f.branch, f.client, f.billType, f.group, f.exchange,
                                            stt, c.turnover ? QStringLiteral("1") : QStringLiteral("0"));
    // One builder serves both remaining groupings: "Y" asks for dates, "N" for branches. The
    // turnover choice is not passed on here.
    const QString dateWise = c.grouping == SummaryGrouping::DateWise ? QStringLiteral("Y") : QStringLiteral("N");
    return reports::GetBillSummaryQueryDateWise(f.dateFrom, f.dateTo, f.branch, f.client, f.billType, f.group,
                                                f.exchange, dateWise, stt);
}

QStringList summaryHeadings() {
    return {"Date",      "Client Code", "Client Name", "Mobile No",   "Bill No",   "Gross Amount",
            "Brokerage", "Transaction Charges", "STT", "Stampduty /Other Charges", "TOT Min Brok",
            "Total STAX", "Tax1",       "Tax2",        "Final Debit", "Final Credit", "Fin Balance",
            "Fut TurnOver", "Opt TurnOver"};
}

QList<QStringList> summaryGridRows(const report::Data& rows) {
    QList<int> at;
    for (const char* f : kGridFields) {
        const int i = rows.indexOf(QLatin1String(f));
        // Positions are resolved before the rows are read, so a missing column raises an error
        // even for an empty result.
        if (i < 0) throw report::ReportError(std::string("the bill summary has no column ") + f);
        at << i;
    }
    QList<QStringList> out;
    for (const QVariantList& r : rows.rows) {
        QStringList line;
        for (int c = 0; c < at.size(); ++c)
            line << report::formatValue(r.value(at[c]), c == 0 ? QStringLiteral("dd-MM-yyyy")
                                                               : c >= kFirstAmount ? QStringLiteral("0.00") : QString());
        out << line;
    }
    return out;
}

QStringList summaryTotals(const QList<QStringList>& gridRows) {
    QStringList totals(19);
    totals[1] = QStringLiteral("Total");
    // Summing the shown texts keeps the total in step with the grid: amounts of 1.004 and 1.004
    // appear as 1.00 each and total 2.00, where the raw values would give 2.01. Blank or missing
    // cells are skipped, so they count as zero.
    for (int c = kFirstAmount; c < 19; ++c) {
        db::Decimal sum = db::decimalFromText(QStringLiteral("0"));
        for (const QStringList& row : gridRows)
            if (!row.value(c).trimmed().isEmpty()) sum = sum + db::decimalFromText(row.value(c));
        totals[c] = report::formatValue(db::decimalToText(sum), QStringLiteral("0.00"));
    }
    return totals;
}

QString tax1Heading(const QString& exchange) {
    const QString ex = exchange == QLatin1String("NFO") ? QStringLiteral("FO") : exchange;
    // The schema name is placed in the text because SQL cannot bind identifiers; the exchange is
    // bound as a parameter.
    const report::Data d = report::query(
        common::session().Con1,
        QStringLiteral("SELECT COALESCE(NARRATION, 'TAX1') FROM %1.TAX_DETAIL WHERE EXCHANGE = ? AND TAXTYPE = 'TAX1' LIMIT 1")
            .arg(common::session().user),
        {ex});
    // No matching row gives "Tax1", while a row with a null narration gives "TAX1" from the
    // COALESCE.
    return d.rows.isEmpty() ? QStringLiteral("Tax1") : d.rows[0].value(0).toString();
}

report::Definition fobillsumm() {
    return summaryDefinition({amount("GROSSAMT", "Gross Amount"), amount("BROK", "Brokerage"),
                              amount("NSETAX", "Trn Charges"), amount("STTAMT", "STT"), amount("STAMP", "Stamp Duty"),
                              amount("STAX", "Service Tax"), amount("DEBIT", "Debit"), amount("CREDIT", "Credit")});
}

report::Definition fobillsumm_KEZ() {
    return summaryDefinition({amount("GROSSAMT", "Gross Amount"), amount("BROK", "Brokerage"),
                              amount("NSETAX", "Trn Charges"), amount("STTAMT", "STT"), amount("STAMP", "Stamp Duty"),
                              amount("STAX", "Service Tax"), amount("TAX1", "Tax1"), amount("TAX2", "Tax2"),
                              amount("DEBIT", "Debit"), amount("CREDIT", "Credit"), amount("FINBAL", "Balance")});
}

report::Definition summaryLayout(const QString& companyPrefix, QString* layoutFile) {
    // The whole text must equal "KEZ"; a longer name starting with it gets the standard layout.
    // layoutFile may be null when the file name is not wanted.
    const bool kez = companyPrefix == QLatin1String("KEZ");
    if (layoutFile) *layoutFile = kez ? QStringLiteral("fobillsumm_KEZ.json") : QStringLiteral("fobillsumm.json");
    return kez ? fobillsumm_KEZ() : fobillsumm();
}

}  // namespace bills
