/*
 * Reads the figures a BSE note needs beyond the day's data, for one client or for the day's
 * numbered clients, in two statements: one row per client with branch, service-tax and stamp
 * look-ups, then the STT sums by symbol and expiry. Both loaders hand loadExtras a statement
 * giving PARTY_CD and its bound values; loadExtras splices it into both queries and merges the
 * results by client code. checkBseNoteRows belongs before the loaders, because the look-ups rest
 * on the parameter rows it tests.
 */
#include "notes/html/fo_bse_rows.h"

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/session.h"
#include "notes/html/html_numbers.h"
#include "platform/db/db.h"

namespace notes {

namespace {

const QString kBfo = QStringLiteral("BFO");

// The rows of the clients `clients` (a statement of PARTY_CD) gives: each look-up is one grouping
// of the day's entries, joined to the clients; the first row of each is taken in a fixed order,
// so two runs agree.
QString extrasSql(const QString& o, const QString& clients) {
    // The ? marks bind by position: the client statement's own first, then day and letter for stx,
    // day and letter for stm, and exchange, day and letter for ctl. The service tax is credits
    // less debits, so credits of 120 and a debit of 20 give 100. The left joins keep a client
    // without entries, with STAX 0 but both stamps null, while a client without a PARTYMST row
    // drops out.
    return QStringLiteral(
               "WITH cl AS (%2), "
               "stx AS (SELECT t.ETAX_CLIENT AS C, sum(coalesce(t.CREDIT, 0) - coalesce(t.DEBIT, 0)) AS V FROM %1PARTYTRN t "
               "WHERE t.PARTY_CD = (SELECT STAXCD FROM %1PARA WHERE coalesce(EXCHANGE, 'NFO') = 'NFO' ORDER BY STAXCD NULLS LAST LIMIT 1) "
               "AND t.TR_DATE = ? AND t.TRN_TYPE = 'F' AND t.SETTNO = ? GROUP BY t.ETAX_CLIENT), "
               "stm AS (SELECT DISTINCT ON (t.PARTY_CD) t.PARTY_CD AS C, coalesce(t.DEBIT, 0) AS V FROM %1PARTYTRN t "
               "WHERE t.TRN_FLAG = 'F' AND t.SCRIPCD = 'F&OSTM' AND t.VALUE_DATE = ? AND t.SETTNO = ? "
               "ORDER BY t.PARTY_CD, t.TR_DATE, t.DEBIT DESC NULLS LAST), "
               "ctl AS (SELECT t.ETAX_CLIENT AS C, sum(coalesce(t.CREDIT, 0)) AS V FROM %1PARTYTRN t WHERE t.PARTY_CD = "
               "(SELECT STAMPDUTYCONTROL FROM %1PARA_FIXES WHERE coalesce(EXCHANGE, 'BFO') = ?) "
               "AND t.VALUE_DATE = ? AND t.TRN_TYPE = 'F' AND t.SETTNO = ? GROUP BY t.ETAX_CLIENT) "
               "SELECT p.PAR_CODE, b.PHNOS AS BR_PHNOS, b.FAX AS BR_FAX, coalesce(stx.V, 0) AS STAX, stm.V AS POSTED_STAMP, "
               "ctl.V AS CONTROL_STAMP FROM %1PARTYMST p JOIN cl ON cl.PARTY_CD = p.PAR_CODE "
               "LEFT JOIN LATERAL (SELECT PHNOS, FAX FROM %1BRANCHMST WHERE CODE = coalesce(p.BRANCHIND, 'HO') "
               "ORDER BY PHNOS NULLS LAST, FAX NULLS LAST LIMIT 1) b ON true "
               "LEFT JOIN stx ON stx.C = p.PAR_CODE LEFT JOIN stm ON stm.C = p.PAR_CODE LEFT JOIN ctl ON ctl.C = p.PAR_CODE")
        .arg(o, clients);
}

const QString kSttSums = QStringLiteral(
    "to_char(EXPIRYDATE, 'DD-MM-YYYY') AS DT, sum(coalesce(SELL_VALUE, 0)) AS SELL_VALUE, "
    "sum(coalesce(STT_FUTURES, 0)) AS STT_FUTURES, sum(coalesce(OPTION_SELL, 0)) AS OPTION_SELL, "
    "sum(coalesce(STT_OPTION, 0)) AS STT_OPTION, sum(coalesce(TOTALSTT, 0)) AS TOTALSTT");

// The query leaves both stamps null where a client has no such entry, so they go over unconverted;
// the service tax arrives as 0 in that case and can be made a number.
void readExtras(const Row& r, FoNoteExtras& x) {
    x.branchPhones = r.value(QStringLiteral("BR_PHNOS"));
    x.branchFax = r.value(QStringLiteral("BR_FAX"));
    x.serviceTax = numberOf(r.value(QStringLiteral("STAX")));
    x.postedStamp = r.value(QStringLiteral("POSTED_STAMP"));
    x.controlStamp = r.value(QStringLiteral("CONTROL_STAMP"));
}

// The rows of the clients `clients` gives (a statement of PARTY_CD binding `clientArgs`), by client.
QHash<QString, FoNoteExtras> loadExtras(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QDate& day,
                                        const QString& clients, const QVariantList& clientArgs) {
    const QString o = owner + QLatin1Char('.');
    const QString letter = common::GetExchangeLetter(exchange);
    QHash<QString, FoNoteExtras> out;
    {
        db::Query q(db, extrasSql(o, clients), clientArgs + QVariantList{day, letter, day, letter, exchange, day, letter});
        const RowReader reader(q);
        while (q.next()) {
            const QString client = q.text(0);
            if (out.contains(client)) continue;  // a client's first row
            readExtras(reader.read(), out[client]);
        }
    }
    // The client values bind last here, unlike in the first query, because the client statement
    // stands at the end of the WHERE clause.
    db::Query q(db,
                QStringLiteral("SELECT CLIENTCODE, SYMBOL, %2 FROM %1STTFILEFO WHERE RECORDTYPE = '30' AND STTDATE = ? "
                               "AND coalesce(EXCHANGE, 'NFO') = ? AND CLIENTCODE IN (%3) "
                               "GROUP BY CLIENTCODE, SYMBOL, EXPIRYDATE ORDER BY CLIENTCODE, SYMBOL, EXPIRYDATE")
                    .arg(o, kSttSums, clients),
                QVariantList{day, exchange} + clientArgs);
    const RowReader reader(q);
    const QString code = QStringLiteral("CLIENTCODE");
    while (q.next()) {
        Row r = reader.read();
        const QString client = r.take(code).toString();
        // This creates an entry for a client that the first query did not return, so its STT rows
        // are kept beside otherwise default fields.
        out[client].sttRows << r;
    }
    return out;
}

}  // namespace

FoNoteExtras loadBseNoteRows(const QSqlDatabase& db, const QString& owner, const QString& exchange, const QString& client,
                             const QDate& day) {
    // The cast gives the bound code a type, as no column stands beside it to supply one. A client
    // found by neither query gets a default FoNoteExtras.
    return loadExtras(db, owner, exchange, day, QStringLiteral("SELECT CAST(? AS varchar) AS PARTY_CD"), {client}).value(client);
}

QHash<QString, FoNoteExtras> loadBseNoteRowsOfDay(const QSqlDatabase& db, const QString& owner, const QString& exchange,
                                                  const QDate& day) {
    return loadExtras(db, owner, exchange, day,
                      QStringLiteral("SELECT DISTINCT PARTY_CD FROM %1.FOPARTYCONT WHERE PDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                          .arg(owner),
                      {day, exchange});
}

void checkBseNoteRows() {
    const auto refuse = [](const QString& text) { return common::Refusal(QStringLiteral("Validate"), text, ui::Icon::Critical); };
    const common::Session& s = common::session();
    const int companies =
        db::scalar(s.Con1, QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(EXCHANGE, 'BFO') = ?").arg(s.table(QStringLiteral("PARA_FIXES"))),
                   {kBfo})
            .toInt();
    // extrasSql uses the STAMPDUTYCONTROL sub-select as a single value: with two rows the database
    // rejects the statement, and with none the control stamp comes out null for every client.
    if (companies != 1)
        throw refuse(QStringLiteral("The company parameters (PARA_FIXES) hold %1 rows of the exchange BFO; the BSE contract notes need "
                                    "exactly one.")
                         .arg(companies));
    // One row or more will do, since extrasSql takes the first by STAXCD; with none, the service
    // tax would read as 0.
    if (!db::exists(s.Con1, QStringLiteral("SELECT 1 FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = 'NFO'").arg(s.table(QStringLiteral("PARA")))))
        throw refuse(QStringLiteral("The company parameters (PARA) have no row of the exchange NFO, which names the service-tax account."));
}

}  // namespace notes
