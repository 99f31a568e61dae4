/*
 * Turns an exposure statement, supplied by the caller as a function of the options, into the
 * clientwise portfolio. portfolioStatement wraps it with a client label and a margin,
 * portfolioData runs it, and portfolioLayout describes the printed form. mailPortfolios splits the
 * same data by client, then writes and sends a file for each.
 */
#include "reports/margin/portfolio.h"

#include "common/session.h"

namespace reports::margin {

namespace {
report::Column column(const char* field, const char* heading, int width, const char* format = "", bool right = false) {
    report::Column c;
    c.field = QString::fromLatin1(field);
    c.heading = QString::fromLatin1(heading);
    c.width = width;
    c.format = QString::fromLatin1(format);
    c.align = right ? report::Align::Right : report::Align::Left;
    return c;
}
}  // namespace

report::Definition portfolioLayout() {
    report::Definition d;
    d.titleLines = {common::session().CompanyName, QStringLiteral("Clientwise Portfolio")};
    // The fields are column names of portfolioStatement. "SUM(TRN_QTY)" is such a name too, quoted
    // there, and not a sum made by the report.
    d.columns = {column("instrument_type", "Instr", 6),
                 column("symbol", "Symbol", 10),
                 column("expirydate", "Expiry", 10, "dd-MM-yyyy"),
                 column("optiontype", "Opt", 3),
                 column("strikeprice", "Strike", 10, "0.00", true),
                 column("SUM(TRN_QTY)", "Net Qty", 9, "0", true),
                 column("CLOSE_RATE", "Clos.Rate", 10, "0.00", true),
                 column("Exposure", "Exposure", 13, "0.00", true),
                 column("fogemargin", "GE %", 6, "0.00", true),
                 column("MARGIN", "Margin", 12, "0.00", true)};
    report::Group client;
    client.field = QStringLiteral("CLIENT");
    client.header = QStringLiteral("Client : {value}");
    client.footer = QStringLiteral("Client Total");
    client.subtotals = {QStringLiteral("Exposure"), QStringLiteral("MARGIN")};
    // Each client starts on a new page.
    client.pageBreakAfter = true;
    d.groups = {client};
    d.totals = {QStringLiteral("Exposure"), QStringLiteral("MARGIN")};
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

// The alias list names the inner columns by position, so the exposure statement must return these
// fourteen in this order. An Exposure of 50000 at a fogemargin of 12.5 gives a MARGIN of 6250.00.
// Sorting by CODE first keeps a client's rows together for the group. The wrapper adds no "?" of
// its own, so the inner values pass unchanged.
common::SqlStatement portfolioStatement(const common::SqlStatement& exposure) {
    return {QStringLiteral("SELECT e.*, e.CODE || ' ' || coalesce(e.NAME, '') AS CLIENT, "
                           "round(e.Exposure * e.fogemargin / 100, 2) AS MARGIN FROM (%1) e(branchind, BRANCHNAME, ondate, CODE, NAME, "
                           "instrument_type, symbol, expirydate, optiontype, strikeprice, \"SUM(TRN_QTY)\", CLOSE_RATE, Exposure, fogemargin) "
                           "ORDER BY e.CODE, e.instrument_type, e.symbol, e.expirydate, e.optiontype, e.strikeprice")
                .arg(exposure.sql),
            exposure.args};
}

report::Data portfolioData(const ExposureStatement& statement, const PortfolioOptions& o) {
    const common::SqlStatement s = portfolioStatement(statement(o));
    return report::query(common::session().Con1, s.sql, s.args);
}

void writePortfolioText(const report::Data& data, const QString& path) { report::renderTextFile(portfolioLayout(), data, path); }

common::MailRunResult mailPortfolios(const ExposureStatement& statement, const PortfolioOptions& o, const SendFile& send) {
    // Splits by the bare CODE, not the CLIENT label, because the code is also used for the address
    // lookup and the file name.
    const QList<common::ClientPart> parts = common::splitByClient(portfolioData(statement, o), QStringLiteral("CODE"));
    QStringList codes;
    // The codes are gathered first so that one call looks up all the addresses.
    for (const common::ClientPart& part : parts) codes << part.client;
    return common::runClientMail(
        parts, common::clientAddresses(codes),
        [](const common::ClientPart& part) {
            // The client code in the name gives each client a separate file.
            const QString path = common::programFilePath(QStringLiteral("Portfolio_") + part.client, common::FileKind::Text);
            writePortfolioText(part.rows, path);
            return path;
        },
        [&](const common::ClientPart&, const QString& address, const QString& file, QString* error) { return send(address, file, error); },
        nullptr);
}

}  // namespace reports::margin
