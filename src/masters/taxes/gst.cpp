/*
 * Fills the GST, total-charge and net columns of bills already stored, through UPDATE statements
 * whose order matters, since later ones read columns set by earlier ones. Party and branch data
 * give each bill a client state and a dealing state, and comparing the two decides which GST taxes
 * apply. The flags in TAX_DETAIL decide which charges join the brokerage in the taxed base.
 * Results are derived from the charge columns, not from earlier GST figures, so a repeated run on
 * unchanged data gives the same amounts.
 */
#include "masters/taxes/gst.h"

#include <QHash>

#include "platform/db/db.h"

namespace taxes {

// An empty client means every matching bill. billType is compared with the start of BILLNO, so a
// type whose name begins with another type's full name would be picked up with it.
void ApplyGst(const Schema& s, const QDate& billDate, const QString& client, const QString& billType,
              const QString& billTableName, const QString& exchange) {
    const QString ex = exchangeOrNfo(exchange);
    const QString bills = s.table(billTable(billTableName));

    QHash<QString, Decimal> rate;
    // When several rows of a code cover the bill date, the one with the latest DATEFROM wins: a
    // rate from 1 April beats one from 1 January.
    db::Query r(s.db,
                QStringLiteral("SELECT DISTINCT ON (TAXCODE) TAXCODE, coalesce(TAXPER, 0) FROM %1 WHERE TAXCODE IN "
                               "('CGST', 'SGST', 'IGST', 'UTT') AND FLAG = 'Y' AND ? BETWEEN DATEFROM AND DATETO "
                               "ORDER BY TAXCODE, DATEFROM DESC")
                    .arg(s.table(QStringLiteral("STAXMASTER"))),
                {billDate});
    while (r.next()) rate.insert(r.text(0), r.dec(1));
    if (rate.value("CGST") == 0 && rate.value("SGST") == 0 && rate.value("IGST") == 0 && rate.value("UTT") == 0) return;

    const QString allBills = QStringLiteral(" WHERE b.BDATE = ? AND starts_with(b.BILLNO, ?) AND "
                                            "coalesce(nullif(b.EXCHANGE, ''), 'NFO') = ?");
    const QVariantList allArgs{billDate, billType, ex};
    // Narrows only the amount updates; the state and branch columns are set with allBills even
    // when one client is given.
    QString clientBills = allBills;
    QVariantList clientArgs = allArgs;
    if (!client.isEmpty()) {
        clientBills += QStringLiteral(" AND b.CLIENTID = ?");
        clientArgs << client;
    }
    const QString party = s.table(QStringLiteral("PARTYMST"));
    const QString defState = QStringLiteral("(SELECT DEF_STCODE FROM %1 LIMIT 1)").arg(s.table(QStringLiteral("PARA")));
    const QString branch = s.table(QStringLiteral("BRANCHMST"));

    db::execute(s.db,
                QStringLiteral("UPDATE %1 b SET BRCODE = (SELECT p.BRANCHIND FROM %2 p WHERE p.PAR_CODE = b.CLIENTID LIMIT 1), "
                               "CLIENT_STATECD = coalesce((SELECT nullif(p.GSTSTATECODE, '') FROM %2 p WHERE "
                               "p.PAR_CODE = b.CLIENTID LIMIT 1), %3), GSTREG_NO = (SELECT p.GSTREGNO FROM %2 p "
                               "WHERE p.PAR_CODE = b.CLIENTID LIMIT 1)%4")
                    .arg(bills, party, defState, allBills),
                allArgs);
    // Kept apart from the statement above because an UPDATE reads the row's old values: BRCODE and
    // CLIENT_STATECD must already be stored. A branch without its own state code takes the default
    // state and is marked 'DEF' by the next statement.
    db::execute(s.db,
                QStringLiteral("UPDATE %1 b SET DEALING_BRCODE = (SELECT m.CODE FROM %2 m WHERE m.CODE = b.BRCODE AND "
                               "nullif(m.STCODE, '') IS NOT NULL LIMIT 1), DEALING_STATECD = (SELECT coalesce(nullif(m.STCODE, ''), %3) "
                               "FROM %2 m WHERE m.CODE = b.BRCODE LIMIT 1), UT_STATE = (SELECT coalesce(nullif(u.UT, ''), 'N') "
                               "FROM %4 u WHERE u.STATEID = b.CLIENT_STATECD LIMIT 1)%5")
                    .arg(bills, branch, defState, s.table(QStringLiteral("STATEMST")), allBills),
                allArgs);
    db::execute(s.db,
                QStringLiteral("UPDATE %1 b SET DEALING_BRCODE = 'DEF'%2 AND coalesce(b.DEALING_BRCODE, '') = ''").arg(bills, allBills),
                allArgs);

    // Which charges bear GST: one row per tax type of the exchange; a type without a row does not.
    QHash<QString, bool> bears;
    db::Query f(s.db,
                QStringLiteral("SELECT TAXTYPE, coalesce(nullif(GST, ''), 'N') FROM %1 WHERE EXCHANGE = ?")
                    .arg(s.table(QStringLiteral("TAX_DETAIL"))),
                {taxTableExchange(ex)});
    while (f.next()) bears.insert(f.text(0), f.text(1) == QLatin1String("Y"));
    QString base = QStringLiteral("b.BROK");
    const struct {
        const char* type;
        const char* column;
    } charges[] = {{"TRXNTAX", "NSETAX"}, {"STAMPDUTY", "STAMP"}, {"TAX1", "TAX1"}, {"TAX2", "TAX2"},
                   {"TAX3", "TAX3"},      {"TOTMINBROK", "TOTMINBROK"}, {"STT", "STTAMT"}};
    // With TRXNTAX and TAX1 flagged "Y", the base becomes b.BROK + coalesce(b.NSETAX, 0) +
    // coalesce(b.TAX1, 0).
    for (const auto& c : charges)
        if (bears.value(QLatin1String(c.type))) base += QStringLiteral(" + coalesce(b.%1, 0)").arg(QLatin1String(c.column));
    const auto yn = [&](const char* type) { return bears.value(QLatin1String(type)) ? QStringLiteral("'Y'") : QStringLiteral("'N'"); };
    const QString sameState = QStringLiteral("b.CLIENT_STATECD = b.DEALING_STATECD");
    // Values bind in text order: CGST, SGST, UTT, IGST, then the bill filter. With BROK 1000 and a
    // taxed NSETAX of 50 the base is 1050; in one state, CGST and SGST at 9 percent give 94.50
    // each, and UT_STATE 'Y' puts UTT in place of SGST. A tax whose CASE does not apply becomes
    // NULL.
    db::execute(s.db,
                QStringLiteral("UPDATE %1 b SET CGST = CASE WHEN %2 THEN (%3) * ?::numeric / 100 END, "
                               "SGST = CASE WHEN %2 AND coalesce(nullif(b.UT_STATE, ''), 'N') = 'N' THEN (%3) * ?::numeric / 100 END, "
                               "UTT = CASE WHEN %2 AND b.UT_STATE = 'Y' THEN (%3) * ?::numeric / 100 END, "
                               "IGST = CASE WHEN b.CLIENT_STATECD <> b.DEALING_STATECD THEN (%3) * ?::numeric / 100 END, "
                               "TOTAL_CHRG = %3, TAX1_GST = %4, TAX2_GST = %5, TAX3_GST = %6, TOT_GST = %7%8")
                    .arg(bills, sameState, base, yn("TAX1"), yn("TAX2"), yn("TAX3"), yn("TOTMINBROK"), clientBills),
                QVariantList{db::decimalToText(rate.value("CGST")), db::decimalToText(rate.value("SGST")),
                             db::decimalToText(rate.value("UTT")), db::decimalToText(rate.value("IGST"))} +
                    clientArgs);
    // Clients whose GST switch is "N" are exempt.
    db::execute(s.db,
                QStringLiteral("UPDATE %1 b SET CGST = 0, SGST = 0, IGST = 0, UTT = 0, TOTAL_CHRG = 0%2 AND EXISTS "
                               "(SELECT 1 FROM %3 p WHERE p.PAR_CODE = b.CLIENTID AND p.GST_FO = 'N')")
                    .arg(bills, clientBills, party),
                clientArgs);
    // Must come last, as it subtracts the GST just written. Without coalesce, one uncharged tax
    // left NULL would make the whole net NULL. With GROSSAMT 5000 and the figures above, 5000 -
    // 1000 - 50 - 94.50 - 94.50 = 3761.
    QString net = QStringLiteral("coalesce(b.GROSSAMT, 0)");
    for (const char* c : {"BROK", "NSETAX", "STTAMT", "STAMP", "TAX1", "TAX2", "TAX3", "TOTMINBROK", "STAX", "CGST", "SGST",
                          "IGST", "UTT"})
        net += QStringLiteral(" - coalesce(b.%1, 0)").arg(QLatin1String(c));
    db::execute(s.db, QStringLiteral("UPDATE %1 b SET NETAMT = %2%3").arg(bills, net, clientBills), clientArgs);
}

}  // namespace taxes
