/*
 * Builds the request for a contract note that the report engine lays out, and exports it as paged
 * text. genericNoteRequest wraps the contract-note query in an outer sort and pairs it with the
 * layout from focontDefinition. contfo_export adds the page length that contractLines reads from
 * the database and hands the whole to the exporter.
 */
#include "notes/text/generic_note.h"

#include "common/refusal.h"
#include "notes/text/contract_note_queries.h"
#include "platform/db/db.h"

namespace notes {

report::Definition focontDefinition() {
    using report::Align;
    report::Definition d;
    d.titleLines = {QStringLiteral("CONTRACT NOTE (F&O)")};
    d.columns = {
        {"ORDERNO", "Order No", 16, Align::Left, {}},
        {"TRADENO", "Trade No", 12, Align::Right, {}},
        {"TRADE_TIME", "Trade Time", 10, Align::Left, {}},
        {"SECURITYNAME", "Security", 32, Align::Left, {}},
        {"PURQTY", "Buy Qty", 9, Align::Right, "0"},
        {"PURPRICE", "Buy Rate", 12, Align::Right, "0.00"},
        {"SALEQTY", "Sale Qty", 9, Align::Right, "0"},
        {"SALEPRICE", "Sale Rate", 12, Align::Right, "0.00"},
        {"PUR_BROK", "Buy Brok", 10, Align::Right, "0.00"},
        {"SALE_BROK", "Sale Brok", 10, Align::Right, "0.00"},
        {"PURVALUE", "Buy Value", 14, Align::Right, "0.00"},
        {"SALEVALUE", "Sale Value", 14, Align::Right, "0.00"},
    };
    report::Group contract;
    contract.field = QStringLiteral("CONTNO");
    contract.header = QStringLiteral("Contract No. {value}");
    contract.footer = QStringLiteral("Total {value}");
    // The subtotals and the report totals name the same six columns; the two rates are left out
    // because adding prices gives no meaningful figure.
    contract.subtotals = {"PURQTY", "SALEQTY", "PUR_BROK", "SALE_BROK", "PURVALUE", "SALEVALUE"};
    d.groups = {contract};
    d.totals = {"PURQTY", "SALEQTY", "PUR_BROK", "SALE_BROK", "PURVALUE", "SALEVALUE"};
    d.linesPerPage = 35;
    d.charsPerInch = 12;
    d.landscape = true;
    return d;
}

common::ReportRequest genericNoteRequest(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) {
    const SqlStatement q = BuildContractNoteQuery(db, owner, filter);
    common::ReportRequest r;
    // The trades come by contract, so each contract's group holds all its trades.
    r.sql = QStringLiteral("SELECT x.* FROM (%1) x ORDER BY x.CONTNO NULLS LAST, x.PDATE, x.PAR_CODE, x.TRADENO").arg(q.sql);
    // The arguments belong to the placeholders inside q.sql; the outer select adds none, so the
    // list is passed on unchanged.
    r.args = q.args;
    r.layout = focontDefinition();
    r.reportFile = QStringLiteral("focont.rpt");
    return r;
}

int contractLines(const QSqlDatabase& db, const QString& owner) {
    // An empty CONTLINE turns into 35, but a stored 0 stays 0 and is refused by the range check
    // below, as is 32768.
    db::Query q(db, QStringLiteral("SELECT coalesce(CONTLINE, 35) FROM %1.PARAMETERS LIMIT 1").arg(owner));
    if (!q.next()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The parameters (PARAMETERS) are missing."));
    const qint64 lines = q.integer(0);
    if (lines < 1 || lines > 32767)
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Lines per page (CONTLINE) must be from 1 to 32767."));
    return static_cast<int>(lines);
}

QString contfo_export(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) {
    // Read first, so a missing row or a bad CONTLINE is refused before the request is built.
    const int lines = contractLines(db, owner);
    return common::ExportReport(genericNoteRequest(db, owner, filter), common::ExportFormat::PaginatedText, lines, 12, false);
}

}  // namespace notes
