/*
 * Builds the SQL for values a note needs beside its contract list and trades, such as bill sums,
 * ledger charges, firm details and captions. The builders hand select columns and a join to
 * lookupOverList(), where `l` is the contract list and `owner` qualifies the table names. Layouts
 * read the results by the column aliases set here, so renaming an alias means changing its readers
 * as well.
 */
#include "notes/text/contfo/second_queries.h"

#include "common/exchange_params.h"
#include "platform/db/db.h"

namespace notes::contfo {

SqlStatement billSums(const SqlStatement& list, const QString& owner, const QStringList& kinds, const QStringList& columns) {
    QStringList sums, likes;
    QVariantList args;
    for (const QString& c : columns) {
        db::quoteIdent(c);  // only plain column names of FOBILL
        // arg() fills both places: STAX gives sum(coalesce(b.STAX, 0)) AS STAX, so the sum is
        // found under the column's own name.
        sums << QStringLiteral("sum(coalesce(b.%1, 0)) AS %1").arg(c);
    }
    for (const QString& k : kinds) {
        likes << QStringLiteral("b.BILLNO LIKE ?");
        // FDLY is bound as FDLY% and matches the bill numbers that start with it.
        args << k + QLatin1Char('%');
    }
    // The parentheses keep the OR of the kinds within the other conditions. At least one kind is
    // needed, since an empty pair is not valid SQL.
    return lookupOverList(list, sums.join(QStringLiteral(", ")),
                          QStringLiteral("JOIN %1.FOBILL b ON b.CLIENTID = l.PARTY_CD AND b.BDATE = l.PDATE "
                                         "AND coalesce(b.EXCHANGE, 'NFO') = l.RUN_EXCH AND (%2)")
                              .arg(owner, likes.join(QStringLiteral(" OR "))),
                          args);
}

// Rows without a SEGMENT count as NFO. The percent signs of the LIKE patterns survive arg()
// because no digit follows them.
SqlStatement chargesOfDay(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list, QStringLiteral("sum(r.WNSETAX) AS WNSETAX"),
                          QStringLiteral("JOIN %1.PARTYTRN r ON r.PARTY_CD = l.PARTY_CD AND r.TR_DATE = l.PDATE "
                                         "AND coalesce(r.SEGMENT, 'NFO') = l.RUN_EXCH AND (r.BILLNO LIKE 'FDLY%' "
                                         "OR r.BILLNO LIKE 'OPTDLY%')")
                              .arg(owner));
}

db::Decimal dayCharges(const ContractContext& c, bool traded) {
    // A contract without trade rows shows 0, even if the ledger holds charges for its day.
    return traded ? valueOf(c.lookups.value(kCharges)[QStringLiteral("WNSETAX")]) : db::Decimal(0);
}

SqlStatement netOfDay(const SqlStatement& list, const QString& owner) {
    // Each side is coalesced before the subtraction, as one NULL would make the difference NULL
    // and sum() would skip the row. Credit 1500 and debit 200 give 1300.
    return lookupOverList(list, QStringLiteral("sum(coalesce(r.CREDIT, 0) - coalesce(r.DEBIT, 0)) AS NETAMT"),
                          QStringLiteral("JOIN %1.PARTYTRN r ON r.PARTY_CD = l.PARTY_CD AND r.TR_DATE = l.PDATE "
                                         "AND r.TRN_TYPE = 'F' AND r.TRN_FLAG = 'S'")
                              .arg(owner));
}

// max() over the single row passes its value through and keeps the columns aggregates, like the
// sums of the other look-ups.
SqlStatement firmValues(const SqlStatement& list, const QString& owner) {
    // One row of PARA, so a second row repeats nothing.
    return lookupOverList(list, QStringLiteral("max(x.PANNO) AS PANNO, max(x.PLACE) AS PLACE, max(x.AUTHSIGN1) AS AUTHSIGN1"),
                          QStringLiteral("CROSS JOIN (SELECT PANNO, PLACE, AUTHSIGN1 FROM %1.PARA LIMIT 1) x").arg(owner));
}

// The left joins keep a contract whose client or branch is not found. The coalesce also covers a
// missing client row, which then takes branch HO.
SqlStatement branchOf(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list, QStringLiteral("max(b.ADD1) AS ADD1, max(b.ADD2) AS ADD2, max(b.ADD3) AS ADD3, max(b.PHNOS) AS PHNOS"),
                          QStringLiteral("LEFT JOIN %1.PARTYMST p ON p.PAR_CODE = l.PARTY_CD "
                                         "LEFT JOIN %1.BRANCHMST b ON b.CODE = coalesce(p.BRANCHIND, 'HO')")
                              .arg(owner));
}

SqlStatement complianceValues(const SqlStatement& list, const QString& owner) {
    // One row of PARAMETERS, so a second row repeats no note.
    return lookupOverList(list,
                          QStringLiteral("max(x.COMP_OFF_NAME) AS COMP_OFF_NAME, max(x.COMP_OFF_EMAIL) AS COMP_OFF_EMAIL, "
                                         "max(x.COMP_OFF_CONT_NO) AS COMP_OFF_CONT_NO, max(x.GRIV_EMAIL) AS GRIV_EMAIL"),
                          QStringLiteral("CROSS JOIN (SELECT COMP_OFF_NAME, COMP_OFF_EMAIL, COMP_OFF_CONT_NO, GRIV_EMAIL "
                                         "FROM %1.PARAMETERS LIMIT 1) x")
                              .arg(owner));
}

}  // namespace notes::contfo

namespace notes::contfo {

// Turns the TAX1 and TAX2 rows into one row of two columns. An aggregate without GROUP BY returns
// a row even when nothing matches, so the captions are then NULL and the cross join drops no
// contract.
SqlStatement levyCaptions(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list, QStringLiteral("max(x.TAX1) AS TAX1_CAPTION, max(x.TAX2) AS TAX2_CAPTION"),
                          QStringLiteral("CROSS JOIN (SELECT max(NARRATION) FILTER (WHERE TAXTYPE = 'TAX1') AS TAX1, "
                                         "max(NARRATION) FILTER (WHERE TAXTYPE = 'TAX2') AS TAX2 FROM %1.TAX_DETAIL "
                                         "WHERE EXCHANGE = 'FO') x")
                              .arg(owner));
}

}  // namespace notes::contfo

namespace notes::contfo {

SqlStatement noteParameters(const SqlStatement& list, const QString& owner) {
    return lookupOverList(list,
                          QStringLiteral("max(x.EMAIL) AS EMAIL, max(x.AUTHSIGN1) AS AUTHSIGN1, max(x.AUTHSIGN2) AS AUTHSIGN2, "
                                         "max(x.PLACE) AS PLACE, max(x.FOSTAMPONBILLEFFECTDATE) AS FOSTAMPONBILLEFFECTDATE"),
                          QStringLiteral("CROSS JOIN (SELECT EMAIL, AUTHSIGN1, AUTHSIGN2, PLACE, FOSTAMPONBILLEFFECTDATE "
                                         "FROM %1.PARA LIMIT 1) x")
                              .arg(owner));
}

// Gives the SETTNO that ledgerStamp() looks for under an exchange.
QString stampSettlement(const QString& exchange) {
    return exchange == QLatin1String("NFO") ? QStringLiteral("F&O") : common::GetExchangeLetter(exchange);
}

SqlStatement ledgerStamp(const SqlStatement& list, const QString& owner) {
    QString cases;
    QVariantList args;
    for (const char* e : {"NFO", "BFO", "MFO", "SLB", "BSLB"}) {
        // Each exchange adds two placeholders, bound as code and settlement, for example NFO and
        // F&O. The casts give the placeholders a type.
        cases += QStringLiteral(" WHEN CAST(? AS text) THEN CAST(? AS text)");
        args << QString::fromLatin1(e) << stampSettlement(QString::fromLatin1(e));
    }
    // The CASE has no ELSE, so an exchange outside the five gives NULL, which equals no SETTNO,
    // and nothing is summed.
    return lookupOverList(list, QStringLiteral("sum(coalesce(r.DEBIT, 0)) AS LEDGER_STAMP"),
                          QStringLiteral("JOIN %1.PARTYTRN r ON r.PARTY_CD = l.PARTY_CD AND r.VALUE_DATE = l.PDATE "
                                         "AND r.SCRIPCD = 'F&OSTM' AND r.TRN_FLAG = 'F' AND r.SETTNO = CASE l.RUN_EXCH%2 END")
                              .arg(owner, cases),
                          args);
}

}  // namespace notes::contfo
