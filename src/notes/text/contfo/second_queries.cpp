#include "notes/text/contfo/second_queries.h"

#include "platform/db/db.h"

namespace notes::contfo {

SqlStatement billSums(const SqlStatement& list, const QString& owner, const QStringList& kinds, const QStringList& columns) {
    QStringList sums, likes;
    QVariantList args;
    for (const QString& c : columns) {
        db::quoteIdent(c);  // only plain column names of FOBILL
        sums << QStringLiteral("sum(coalesce(b.%1, 0)) AS %1").arg(c);
    }
    for (const QString& k : kinds) {
        likes << QStringLiteral("b.BILLNO LIKE ?");
        args << k + QLatin1Char('%');
    }
    return lookupOverList(list, sums.join(QStringLiteral(", ")),
                          QStringLiteral("JOIN %1.FOBILL b ON b.CLIENTID = l.PARTY_CD AND b.BDATE = l.PDATE "
                                         "AND coalesce(b.EXCHANGE, 'NFO') = l.RUN_EXCH AND (%2)")
                              .arg(owner, likes.join(QStringLiteral(" OR "))),
                          args);
}

SqlStatement chargesOfDay(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list, QStringLiteral("sum(r.WNSETAX) AS WNSETAX"),
                          QStringLiteral("JOIN %1.PARTYTRN r ON r.PARTY_CD = l.PARTY_CD AND r.TR_DATE = l.PDATE "
                                         "AND coalesce(r.SEGMENT, 'NFO') = l.RUN_EXCH AND (r.BILLNO LIKE 'FDLY%' "
                                         "OR r.BILLNO LIKE 'OPTDLY%')")
                              .arg(owner));
}

db::Decimal dayCharges(const ContractContext& c, bool traded) {
    return traded ? valueOf(c.lookups.value(kCharges)[QStringLiteral("WNSETAX")]) : db::Decimal(0);
}

SqlStatement netOfDay(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list, QStringLiteral("sum(coalesce(r.CREDIT, 0) - coalesce(r.DEBIT, 0)) AS NETAMT"),
                          QStringLiteral("JOIN %1.PARTYTRN r ON r.PARTY_CD = l.PARTY_CD AND r.TR_DATE = l.PDATE "
                                         "AND r.TRN_TYPE = 'F' AND r.TRN_FLAG = 'S'")
                              .arg(owner));
}

SqlStatement firmValues(const SqlStatement& list, const QString& owner) {
    // One row of PARA, so a second row repeats nothing.
    return lookupOverList(list, QStringLiteral("max(x.PANNO) AS PANNO, max(x.PLACE) AS PLACE, max(x.AUTHSIGN1) AS AUTHSIGN1"),
                          QStringLiteral("CROSS JOIN (SELECT PANNO, PLACE, AUTHSIGN1 FROM %1.PARA LIMIT 1) x").arg(owner));
}

}  // namespace notes::contfo

namespace notes::contfo {

SqlStatement levyCaptions(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list, QStringLiteral("max(x.TAX1) AS TAX1_CAPTION, max(x.TAX2) AS TAX2_CAPTION"),
                          QStringLiteral("CROSS JOIN (SELECT max(NARRATION) FILTER (WHERE TAXTYPE = 'TAX1') AS TAX1, "
                                         "max(NARRATION) FILTER (WHERE TAXTYPE = 'TAX2') AS TAX2 FROM %1.TAX_DETAIL "
                                         "WHERE EXCHANGE = 'FO') x")
                              .arg(owner));
}

}  // namespace notes::contfo
