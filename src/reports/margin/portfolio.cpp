#include "reports/margin/portfolio.h"

#include <QFile>
#include <QHash>

#include "common/output/report_output.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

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
    client.pageBreakAfter = true;
    d.groups = {client};
    d.totals = {QStringLiteral("Exposure"), QStringLiteral("MARGIN")};
    d.linesPerPage = 60;
    d.charsPerInch = 15;
    return d;
}

report::Data portfolioData(const ExposureStatement& statement, const PortfolioOptions& o) {
    const common::SqlStatement s = statement(o);
    return report::query(common::session().Con1,
                         QStringLiteral("SELECT e.*, e.CODE || ' ' || coalesce(e.NAME, '') AS CLIENT, "
                                        "round(e.Exposure * e.fogemargin / 100, 2) AS MARGIN FROM (%1) e(branchind, BRANCHNAME, ondate, CODE, NAME, "
                                        "instrument_type, symbol, expirydate, optiontype, strikeprice, \"SUM(TRN_QTY)\", CLOSE_RATE, Exposure, fogemargin) "
                                        "ORDER BY e.CODE, e.instrument_type, e.symbol, e.expirydate, e.optiontype, e.strikeprice")
                             .arg(s.sql),
                         s.args);
}

void writePortfolioText(const report::Data& data, const QString& path) { report::renderTextFile(portfolioLayout(), data, path); }

QList<MailFailure> mailPortfolios(const ExposureStatement& statement, const PortfolioOptions& o, const SendFile& send) {
    const report::Data all = portfolioData(statement, o);
    const int code = all.indexOf(QStringLiteral("CODE"));
    QHash<QString, report::Data> byClient;
    QStringList codes;
    for (const QVariantList& row : all.rows) {
        const QString c = row.value(code).toString();
        if (!byClient.contains(c)) {
            codes << c;
            byClient[c].fields = all.fields;
        }
        byClient[c].rows << row;
    }
    QHash<QString, QString> address;
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT PAR_CODE, EMAILNO FROM %1 WHERE PAR_CODE = ANY(string_to_array(?, chr(31))) AND trim(coalesce(EMAILNO, '')) <> ''")
                    .arg(common::session().table(QStringLiteral("PARTYMST"))),
                {codes.join(QChar(31))});
    while (q.next()) address.insert(q.text(0), q.text(1).trimmed());
    QList<MailFailure> failures;
    for (const QString& c : codes) {
        if (!address.contains(c)) continue;
        const QString path = files::programFile(QStringLiteral("Portfolio_") + common::CheckedFileName(c) + QStringLiteral(".txt"));
        writePortfolioText(byClient[c], path);
        QString error;
        if (send(address[c], path, &error))
            QFile::remove(path);
        else
            failures.append(MailFailure{c, error});
    }
    return failures;
}

}  // namespace reports::margin
