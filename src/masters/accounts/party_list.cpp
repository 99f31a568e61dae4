#include "masters/accounts/party_list.h"

#include <QDir>

#include "common/session.h"
#include "platform/files/text_files.h"

namespace accounts {

namespace {

report::Definition ClientList() {
    report::Definition d;
    d.titleLines = {QStringLiteral("Client Master Printing")};
    d.pageHeader = {QStringLiteral("Page {page}")};
    d.columns = {{QStringLiteral("PAR_CODE"), QStringLiteral("Code"), 10, report::Align::Left, {}},
                 {QStringLiteral("PAR_NAME"), QStringLiteral("Name"), 25, report::Align::Left, {}},
                 {QStringLiteral("Address"), QStringLiteral("Address"), 35, report::Align::Left, {}},
                 {QStringLiteral("PHNOS"), QStringLiteral("Phone Nos."), 15, report::Align::Left, {}},
                 {QStringLiteral("Btype1"), QStringLiteral("Brok Type"), 9, report::Align::Left, {}},
                 {QStringLiteral("Fixbrok"), QStringLiteral("Fixed Brok"), 12, report::Align::Right, QStringLiteral("0.0000")},
                 {QStringLiteral("fmin"), QStringLiteral("Minimum"), 10, report::Align::Right, QStringLiteral("0.00")}};
    d.linesPerPage = 60;
    d.charsPerInch = 12;
    return d;
}

}  // namespace

common::ReportRequest clientListRequest() {
    const common::Session& s = common::session();
    common::ReportRequest r;
    // Ordered by code and slab kind so that the list reads the same on every run.
    r.sql = QStringLiteral("SELECT p.PAR_CODE, p.PAR_NAME, concat(p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4) AS Address, "
                           "p.PHNOS, coalesce(b.SLB_BROKTYPE, 'Not Def') AS Btype1, coalesce(b.FIXEDBROK, 0) AS Fixbrok, "
                           "coalesce(b.FIXMIN, 0) AS fmin FROM %1 p LEFT JOIN %2 b ON b.SLB_CLIENTCD = p.PAR_CODE "
                           "ORDER BY p.PAR_CODE, b.SLB_BROKTYPE, b.SLBFROM, b.FIXEDBROK, b.FIXMIN")
                .arg(s.table(QStringLiteral("PARTYMST")), s.table(QStringLiteral("FOBROKSLAB")));
    r.layout = ClientList();
    r.reportFile = QStringLiteral("ClientList.json");
    r.paperFirst = 2400;
    r.paperSecond = 3000;
    return r;
}

QString exportClientList(const common::PreparedReport& p) {
    report::Definition def = p.def;
    def.linesPerPage = 60;
    def.charsPerInch = 12;
    const QString path = QDir(files::programFolder()).filePath(QStringLiteral("report.txt"));
    report::renderTextFile(def, p.data, path);
    return path;
}

}  // namespace accounts
