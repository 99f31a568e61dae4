/*
 * Collects a client's holdings from up to two depository databases and has the company database
 * put a value on them. poaHoldings drives the work: it calls poaLinkHoldings for each link given,
 * passes the combined list as bound values into the query of poaValuationQuery, and turns the
 * result into rows. The depository databases are only read, and the two sides meet in that list,
 * so no query spans two databases. poaTotal and writePoaSheet work on finished rows.
 */
#include "holdings/depository/poa_holdings.h"

#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/report/report.h"

namespace depository {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// A failed connection is turned into a refusal that carries the link name and the driver's
// message, so the user sees which database is meant.
QSqlDatabase depositoryConnection(const QString& link) {
    try {
        return common::LinkConnection(link);
    } catch (const std::exception& e) {
        throw common::Refusal(QStringLiteral("Message"),
                              QStringLiteral("The depository database %1 cannot be reached: %2").arg(link, QString::fromUtf8(e.what())),
                              ui::Icon::Critical);
    }
}

}  // namespace

QList<PoaHolding> poaLinkHoldings(const QString& client, const QString& link, int source) {
    QList<PoaHolding> out;
    // The connection is made before the client is looked up, so an unreachable database refuses
    // even for a client without a power of attorney.
    const QSqlDatabase dp = depositoryConnection(link);
    db::Query p(con(), QStringLiteral("SELECT DPACCOUNTNO, DPCODE FROM %1 WHERE PAR_CODE = ? AND POAFLAG = 'Y'").arg(table("PARTYMST")), {client});
    if (!p.next()) return out;
    const QString account = p.text(0), participant = p.text(1);
    // The client's account number means something only in the database of its own participant, so
    // another participant's database contributes nothing.
    if (!db::exists(dp, QStringLiteral("SELECT 1 FROM %1 WHERE MAINDPID = ?").arg(table("PARA")), {participant})) return out;
    db::Query h(dp, QStringLiteral("SELECT ISINCODE, sum(HOLDING) FROM %1 WHERE CLIENTID = ? GROUP BY ISINCODE").arg(table("HOLDINGMST")),
                {account});
    while (h.next()) out << PoaHolding{source, h.text(0), h.dec(1)};
    return out;
}

// The holdings must not be empty, since an empty VALUES list is not valid SQL; poaHoldings returns
// before that. The rate is CLOS, else CLG_RATE, else 0. 100 shares at 250 with RATE_VAR 80 give
// 100 * 80 / 100 * 250 = 20000. A null RATE_VAR makes the value null, and an ISIN without a
// SHAREMST row drops out.
BuiltQuery poaValuationQuery(const QString& client, const QList<PoaHolding>& holdings, const PoaInputs& in) {
    BuiltQuery b;
    QStringList values;
    for (const PoaHolding& h : holdings) {
        values << QStringLiteral("(?, ?, CAST(? AS numeric))");
        b.args << h.source << db::bindValue(h.isin) << db::decimalToText(h.quantity);
    }
    // These three are appended behind the holdings, then the client is moved to the front to match
    // its placeholder. With two holdings there are 6 + 3 = 9 arguments, and the client goes from
    // index 6 to 0.
    b.args << client << db::bindValue(in.nseSettlement) << db::bindValue(in.bseSettlement);
    // Each database's rows are valued and rounded apart, then added together.
    b.sql = QStringLiteral(
                "SELECT CODE, ISIN, RATE, sum(HOLDING), sum(VALUE) FROM ("
                "SELECT CAST(? AS varchar) AS CODE, s.ISINCODE AS ISIN, coalesce(r.CLOS, c.CLG_RATE, 0) AS RATE, h.SRC, "
                "sum(h.QTY) AS HOLDING, round(sum(h.QTY * r.RATE_VAR / 100 * coalesce(r.CLOS, c.CLG_RATE, 0)), 2) AS VALUE "
                "FROM (VALUES %1) h(SRC, ISIN, QTY) JOIN %2 s ON s.ISINCODE = h.ISIN "
                "LEFT JOIN %3 r ON r.RATE_CODE = s.SH_CODE AND r.RATE_SETTNO = ? "
                "LEFT JOIN %4 c ON c.CLG_SCRIPCD = s.SH_CODE AND c.CLG_SETTNO = ?%5 "
                "GROUP BY s.ISINCODE, coalesce(r.CLOS, c.CLG_RATE, 0), h.SRC) v GROUP BY CODE, ISIN, RATE")
                .arg(values.join(QStringLiteral(", ")), table("SHAREMST"), table("RATEFILE"), table("CLGRATE"),
                     in.leaveOutIlliquid ? QStringLiteral(" WHERE coalesce(nullif(r.ILIQUID, ''), 'N') = 'N'") : QString());
    // The client code comes first in the text.
    b.args.move(b.args.size() - 3, 0);
    return b;
}

QList<PoaRow> poaHoldings(const PoaInputs& in) {
    if (in.dpLink.trimmed().isEmpty() && in.dpcLink.trimmed().isEmpty())
        throw common::Refusal(QStringLiteral("Message"), QStringLiteral("No depository database given"), ui::Icon::Information);
    QList<PoaHolding> holdings;
    // The source number keeps an ISIN held in both databases as two entries, which the query
    // rounds separately.
    if (!in.dpLink.trimmed().isEmpty()) holdings << poaLinkHoldings(in.client, in.dpLink.trimmed(), 0);
    if (!in.dpcLink.trimmed().isEmpty()) holdings << poaLinkHoldings(in.client, in.dpcLink.trimmed(), 1);
    QList<PoaRow> rows;
    if (holdings.isEmpty()) return rows;
    const BuiltQuery b = poaValuationQuery(in.client, holdings, in);
    db::Query q(con(), b.sql, b.args);
    while (q.next()) {
        PoaRow r{q.text(0), q.text(1), q.dec(2), q.dec(3), std::nullopt};
        // A null value stays "none" in the row, so that it can be told from a value of 0.
        if (!q.isNull(4)) r.value = q.dec(4);
        rows << r;
    }
    return rows;
}

db::Decimal poaTotal(const QList<PoaRow>& rows) {
    db::Decimal sum = 0;
    for (const PoaRow& r : rows)
        if (!r.code.isEmpty()) sum += r.value.value_or(0);
    return sum;
}

QString writePoaSheet(const QList<QStringList>& rows) {
    const QString path = files::programFile(QStringLiteral("DPPOA_Detail.xls"));
    QList<QList<report::Cell>> sheet;
    for (int r = 0; r < rows.size(); ++r) {
        QList<report::Cell> row;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            report::Cell cell;
            cell.value = rows.at(r).at(c);
            // Row 0 is the heading. Below it the columns from the third on get a number format,
            // while the first two remain plain text.
            if (r == 0) cell.bold = true;
            else if (c >= 2) cell.format = QStringLiteral("General");
            row << cell;
        }
        sheet << row;
    }
    report::writeSheet(path, sheet, {12, 14, 12, 12, 14}, QStringLiteral("DPPOA"));
    return path;
}

}  // namespace depository
