/*
 * Turns the window's choices into one report request, which the text export and the client mails
 * both run. confirmationRequest takes the unordered register statement from confirmationStatement,
 * wraps it in a SELECT that sorts it, and adds the layout from confirmationLayout. The sort order
 * and the layout's groups must agree, so a change to one needs the same change to the other. A
 * from date that can't be read or a staging table that isn't there is refused while the statement
 * is built, before the report runs.
 */
#include "reports/positions/trade_confirmation.h"

#include <QDir>

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "reports/positions/position_layouts.h"
#include "reports/queries/report_queries.h"

namespace positions {

namespace {
constexpr int kLinesPerPage = 60;
constexpr int kCharsPerInch = 15;

QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// The firm's own NSE trading member id, read at every run.
QString ownTradingMemberId() {
    const common::Session& s = common::session();
    db::Query q(s.Con1, QStringLiteral("SELECT NSETRDID FROM %1 LIMIT 1").arg(s.table(QStringLiteral("PARA"))));
    return q.next() ? q.text(0) : QString();
}
}  // namespace

QString confirmationTable(bool afterTransfer, bool custodian, const QString& dateFrom) {
    if (afterTransfer) return custodian ? QStringLiteral("FOCTRNMAST") : QStringLiteral("SLBTRNMAST");
    QDate day;
    if (!common::readDateText(dateFrom.trimmed(), &day))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"));
    // Day and month are padded to two digits: day 5 of month 3 gives "FO0503" followed by the
    // four-digit year.
    return QStringLiteral("FO") + day.toString(QStringLiteral("ddMMyyyy"));
}

std::pair<QString, QString> confirmationSortKeys(int sorting) {
    switch (sorting) {
    case 0: return {QStringLiteral("branchind"), QStringLiteral("par_name")};
    case 1: return {QStringLiteral("branchind"), QStringLiteral("clnt")};
    case 3: return {QStringLiteral("clnt"), QStringLiteral("clnt")};
    // Choice 2, the filter's default, lands here with any number not listed above. A choice with a
    // single key names it twice, because the register statement takes two.
    default: return {QStringLiteral("par_name"), QStringLiteral("par_name")};
    }
}

common::SqlStatement confirmationStatement(const ConfirmationFilter& f) {
    const QString table = confirmationTable(f.afterTransfer, f.custodian, f.dateFrom);
    const common::Session& s = common::session();
    // Tested before the statement is built around the table's name, so the user gets a message
    // instead of a database error.
    if (!f.afterTransfer && !db::tableExists(s.Con1, s.user, table))
        throw common::Refusal(QStringLiteral("Message"), QStringLiteral("No Trades Found for this Date!"));
    const auto [sort1, sort2] = confirmationSortKeys(f.sorting);
    // The arguments go by position and many neighbours are of the same type, so two swapped ones
    // still compile. ignoreBfCf goes in negated, while ignoreExAs and ignoreTradeTime go in as
    // they stand, as Y or N.
    return reports::GetTradeRegisterQuery(
        table, f.dateFrom, f.dateTo, f.instrumentType, f.symbol, f.branch, f.client, !f.ignoreBfCf, f.includeClosing,
        f.contract, f.group, f.beforeTransferAll, f.beforeTransferPending, ownTradingMemberId(), f.userId, f.expiry,
        f.showStt, f.exAsOnly, f.strikeForOptionTurnover, f.showExchangeCode, sort1, sort2, yn(f.showUserId),
        yn(f.marketRate), yn(f.ignoreExAs), yn(f.showBrokerage), f.exchange, yn(f.ignoreTradeTime), f.ctclId,
        yn(f.mergeSameRate), f.optionType, f.strikePrice);
}

report::Definition confirmationLayout(const ConfirmationFilter& f) {
    // The day's charges are those of its bill: an exchange without bills (the derivatives) has
    // none, and a line of zeros under trades that carry brokerage would say they were not charged.
    // Its STT is the exchange's statement's, not a bill's: "Show STT" still shows it.
    const bool billed = common::SegmentName(f.exchange) != QLatin1String("F&O");
    const DayLine day = billed ? DayLine::Charges : f.showStt ? DayLine::Stt : DayLine::None;
    // Only the client-wise layout takes the day line; symbol-wise, the choice made above has no
    // effect.
    report::Definition d = f.symbolDateWise ? COCONFIRM_Sym(f.pageBreak) : COCONFIRM(f.pageBreak, day);
    d.titleLines = {QStringLiteral("Trade Confirmation"), QStringLiteral("From %1 To %2").arg(f.dateFrom, f.dateTo)};
    return d;
}

common::ReportRequest confirmationRequest(const ConfirmationFilter& f) {
    const common::SqlStatement sql = confirmationStatement(f);
    // The rows in the order of the layout's groups: the sort keys, then each client's days
    // (client-wise), or the symbols' days, then the sort keys (symbol-wise); within them the
    // trades by time.
    const QString order = f.symbolDateWise
                              ? QStringLiteral("r.SYMBOL, r.TRADE_DATE, r.RepOrder, r.RepOrder1, r.CLNT, r.trade_time, r.slno")
                              : QStringLiteral("r.RepOrder, r.RepOrder1, r.CLNT, r.TRADE_DATE, r.trade_time, r.slno");
    common::ReportRequest r;
    r.sql = QStringLiteral("SELECT * FROM (%1) r ORDER BY %2").arg(sql.sql, order);
    // The wrapping SELECT adds no placeholder, so the inner statement's arguments still fit in
    // number and order.
    r.args = sql.args;
    r.layout = confirmationLayout(f);
    r.pickPrinter = true;
    r.paperFirst = 2400;
    r.paperSecond = 3500;
    return r;
}

QString exportConfirmation(const ConfirmationFilter& f, const QString& baseName) {
    return common::ExportReport(confirmationRequest(f), common::ExportFormat::PaginatedText, kLinesPerPage,
                                kCharsPerInch, true, baseName);
}

ClientMailResult mailConfirmations(const ConfirmationFilter& f) {
    common::PreparedReport report = common::PrepareReport(confirmationRequest(f));
    // The export hands its page size to ExportReport; here the report is prepared directly, so the
    // same two values are set on its definition.
    report.def.linesPerPage = kLinesPerPage;
    report.def.charsPerInch = kCharsPerInch;
    ClientMailRun run;
    run.clientField = QStringLiteral("clnt");
    run.file = [](const QString& client) {
        return QDir(files::programFolder())
            .filePath(QStringLiteral("FO_Conf_") + common::CheckedFileName(client) + QStringLiteral(".txt"));
    };
    run.subject = [](const QString&) { return QStringLiteral("FO Trade Confirmation"); };
    return mailPerClient(report, run);
}

}  // namespace positions
