#include "notes/text/contract_note_queries.h"

#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"

namespace notes {

namespace {

QString t(const QString& owner, const char* table) { return owner + QLatin1Char('.') + QLatin1String(table); }

// The client's first print flag: an empty PRINTTAGS counts as all "Y".
const char* kPrintFlag = "left(coalesce(nullif(p.PRINTTAGS, ''), 'Y'), 1) = 'Y'";

QString rateOf(const QSqlDatabase& db, const ContractNoteFilter& filter) {
    filter.from();  // a from-date that is no date is refused before the look-up
    return db::decimalToText(common::GetServiceTaxRate(common::rewriteDateText(filter.dateFrom.trimmed()), db));
}

QString stampDutyControl(const QSqlDatabase& db, const QString& owner) {
    db::Query q(db, QStringLiteral("SELECT STAMPDUTYCONTROL FROM %1 LIMIT 1").arg(t(owner, "PARA")));
    if (!q.next()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The company parameters (PARA) are missing."));
    return q.text(0);
}

// The run's join and key, or nothing.
struct Scope {
    QString join;
    QString key;
    QString order;
    QVariantList args;
};
Scope scopeOf(const RunScope* run, const QString& exchangeExpr) {
    Scope s;
    if (!run) return s;
    // The list's place of each contract as one whole number: a day's trades are then sorted on it
    // and the trade number, not on the list's four columns.
    s.join = QStringLiteral(" JOIN (SELECT r.*, row_number() OVER (ORDER BY %1) AS RUN_ORD FROM (%2) r) l "
                            "ON l.PARTY_CD = t.CLIENTCODE AND l.PDATE = t.TRADE_DATE AND l.RUN_EXCH = %3")
                 .arg(contractListOrder(QStringLiteral("r")), run->list.sql, exchangeExpr);
    s.key = QStringLiteral(", l.RUN_KEY");
    s.order = QStringLiteral("l.RUN_ORD, ");
    s.args = run->list.args;
    return s;
}

// The contract rows of the range, one per client, day and exchange: the lowest serial.
QString notesOfRange(const QString& owner) {
    return QStringLiteral("(SELECT DISTINCT ON (PARTY_CD, PDATE, coalesce(EXCHANGE, 'NFO')) PARTY_CD, PDATE, "
                          "coalesce(EXCHANGE, 'NFO') AS EXCH, CONTNO FROM %1 WHERE PDATE BETWEEN ? AND ? "
                          "ORDER BY PARTY_CD, PDATE, coalesce(EXCHANGE, 'NFO'), CONTSLNO NULLS LAST, CONTNO)")
        .arg(t(owner, "FOPARTYCONT"));
}

// The STT of a client's day (record type 20), summed per client, day and exchange.
QString sttOfRange(const QString& owner, bool byType) {
    return QStringLiteral("(SELECT CLIENTCODE, STTDATE, coalesce(EXCHANGE, 'NFO') AS EXCH, sum(TOTALSTT) AS TOTALSTT FROM %1 "
                          "WHERE RECORDTYPE = '20' AND STTDATE BETWEEN ? AND ?%2 GROUP BY 1, 2, 3)")
        .arg(t(owner, "STTFILEFO"), byType ? QStringLiteral(" AND TYPE = ?") : QString());
}

}  // namespace

QString contractListOrder(const QString& alias) {
    return QStringLiteral("%1.CONTNO, %1.PDATE, %1.PARTY_CD, %1.RUN_EXCH").arg(alias);
}

SqlStatement contractListStatement(const QString& owner, const ContractNoteFilter& filter, const QStringList& extraColumns,
                                   bool byContractType, bool byGroup) {
    QString extra;
    for (const QString& c : extraColumns) {
        db::quoteIdent(c);  // only plain column names of PARTYMST
        extra += QStringLiteral(", p.") + c;
    }
    QString where = QStringLiteral("f.PDATE BETWEEN ? AND ?");
    QVariantList args{filter.from(), filter.to()};
    if (!filter.branch.isEmpty()) {
        where += QStringLiteral(" AND p.BRANCHIND = ?");
        args << filter.branch;
    }
    if (!filter.clientFrom.isEmpty()) {
        where += QStringLiteral(" AND p.PAR_CODE BETWEEN ? AND ?");
        args << filter.clientFrom << db::bindValue(filter.clientTo);
    }
    if (byContractType && filter.contractType != QLatin1String("All")) {
        where += QStringLiteral(" AND coalesce(nullif(trim(p.CONTRACT_TYPE), ''), 'Normal') = ?");
        args << filter.contractType;
    }
    if (byGroup && !filter.group.isEmpty()) {
        where += QStringLiteral(" AND p.PAR_CODE IN (SELECT g.CLIENTCD FROM %1 g WHERE g.GROUPID = ?)").arg(t(owner, "ACGROUP"));
        args << filter.group;
    }
    if (byGroup && !filter.subBranch.isEmpty()) {
        where += QStringLiteral(" AND p.SUBBRANCHIND = ?");
        args << filter.subBranch;
    }
    const QString sql =
        QStringLiteral("SELECT c.* FROM (SELECT DISTINCT ON (f.PARTY_CD, f.PDATE, coalesce(f.EXCHANGE, 'NFO')) f.PARTY_CD, p.PAR_NAME, "
                       "p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, f.PDATE, f.CONTNO, p.ITAXNO%1, coalesce(f.EXCHANGE, 'NFO') AS RUN_EXCH, "
                       "concat_ws('|', f.PARTY_CD, f.PDATE, coalesce(f.EXCHANGE, 'NFO')) AS RUN_KEY "
                       "FROM %2 f JOIN %3 p ON p.PAR_CODE = f.PARTY_CD WHERE %4 "
                       "ORDER BY f.PARTY_CD, f.PDATE, coalesce(f.EXCHANGE, 'NFO'), f.CONTSLNO NULLS LAST, f.CONTNO) c ORDER BY %5")
            .arg(extra, t(owner, "FOPARTYCONT"), t(owner, "PARTYMST"), where, contractListOrder(QStringLiteral("c")));
    return {sql, args};
}

SqlStatement BuildContractNoteQuery(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, const RunScope* run) {
    const QVariant from = filter.from(), to = filter.to();
    const QString rate = rateOf(db, filter);
    const QString stamp = stampDutyControl(db, owner);
    const Scope scope = scopeOf(run, QStringLiteral("coalesce(t.EXCHANGE, 'NFO')"));

    QString where = QStringLiteral("t.TRADE_DATE BETWEEN ? AND ? AND %1 AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF') "
                                   "AND (left(t.INSTRUMENT_TYPE, 3) = 'OPT' OR (left(t.INSTRUMENT_TYPE, 3) IN ('SLB', 'FUT') "
                                   "AND k.CONTNO IS NOT NULL))")
                        .arg(QLatin1String(kPrintFlag));
    QVariantList whereArgs{from, to};
    if (filter.excludeExAs) where += QStringLiteral(" AND coalesce(t.TRADESTATUS, ' ') NOT IN ('EX', 'AS', 'CL')");
    if (!filter.clientFrom.isEmpty()) {
        where += QStringLiteral(" AND p.PAR_CODE BETWEEN ? AND ?");
        whereArgs << filter.clientFrom << db::bindValue(filter.clientTo);
    }
    // The day's ledger amounts of a client and exchange: own rows by their transaction date, the rows
    // posted for the client on the ETAX and stamp-duty accounts, and the other charges by value date.
    const QString ledger = QStringLiteral(
        "(SELECT CL, DAY, EXCH, "
        " sum(WNSETAX) FILTER (WHERE ACC = 'O' AND BILLNO LIKE 'OPTDLY%') AS OPT_NSETAX, "
        " sum(WNSETAX) FILTER (WHERE ACC = 'O' AND BILLNO LIKE 'FDLY%') AS FDLY_NSETAX, "
        " sum(WNSETAX) FILTER (WHERE ACC = 'O' AND BILLNO LIKE 'FEXP%') AS WNSETAX2, "
        " sum(WNSETAX) FILTER (WHERE ACC = 'O' AND BILLNO LIKE 'OPEX%') AS WNSETAX3, "
        " sum(STAX) FILTER (WHERE ACC = 'E' AND BILLNO LIKE 'FDLY%') AS STAX2, "
        " sum(STAX) FILTER (WHERE ACC = 'E' AND BILLNO LIKE 'OPTD%') AS STAX3, "
        " sum(STAX) FILTER (WHERE ACC = 'E' AND BILLNO LIKE 'FEXP%') AS FSTAX, "
        " sum(STAX) FILTER (WHERE ACC = 'E' AND BILLNO LIKE 'OPEX%') AS OPSTAX, "
        " sum(CREDIT) FILTER (WHERE ACC = 'S' AND (BILLNO LIKE 'FDLY%' OR BILLNO LIKE 'OPTD%' OR BILLNO LIKE 'OPEX%' "
        "   OR BILLNO LIKE 'FEXP%')) AS STAMP "
        " FROM (SELECT CASE WHEN PARTY_CD = 'ETAX' THEN 'E' WHEN PARTY_CD = CAST(? AS text) THEN 'S' ELSE 'O' END AS ACC, "
        "   CASE WHEN PARTY_CD = 'ETAX' OR PARTY_CD = CAST(? AS text) THEN ETAX_CLIENT ELSE PARTY_CD END AS CL, TR_DATE AS DAY, "
        "   coalesce(SEGMENT, 'NFO') AS EXCH, BILLNO, WNSETAX, STAX, CREDIT FROM %1 WHERE TR_DATE BETWEEN ? AND ?) r "
        " GROUP BY CL, DAY, EXCH)").arg(t(owner, "PARTYTRN"));
    const QString other = QStringLiteral(
        "(SELECT PARTY_CD AS CL, VALUE_DATE AS DAY, coalesce(SEGMENT, 'NFO') AS EXCH, sum(DEBIT) AS OTH FROM %1 "
        " WHERE VALUE_DATE BETWEEN ? AND ? AND NARR LIKE 'OTH%' GROUP BY 1, 2, 3)").arg(t(owner, "PARTYTRN"));

    const QString sql = QStringLiteral(
        "SELECT p.PAR_CODE, p.PAR_NAME, p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, k.CONTNO, k.PDATE, t.ORDERNO, t.ORDER_TIME, "
        "t.TRADENO, CASE WHEN t.TRADESTATUS IN ('11', '12') THEN t.TRADE_TIME ELSE t.TRADESTATUS END AS TRADE_TIME, "
        "CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END AS PURQTY, "
        "CASE WHEN t.TRN_QTY > 0 THEN coalesce(t.TRADEPRICE, 0) ELSE 0 END AS PURPRICE, "
        "CASE WHEN t.TRN_QTY > 0 THEN abs(coalesce(t.TRN_BROK, 0)) ELSE 0 END AS PUR_BROK, "
        "CASE WHEN t.TRN_QTY > 0 THEN abs(coalesce(t.TRN_BROK, 0)) * CAST(?1 AS numeric) ELSE 0 END AS PURSTAX, "
        "CASE WHEN t.TRN_QTY > 0 THEN coalesce(abs(t.TRN_QTY) * t.TRADEPRICE + t.TRN_BROK, 0) ELSE 0 END AS PURVALUE, "
        "CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN concat(t.SECURITYNAME, ' ', t.OPTIONTYPE, ' ', trim_scale(t.STRIKEPRICE)) "
        "  ELSE t.SECURITYNAME END AS SECURITYNAME, "
        "CASE WHEN t.TRN_QTY < 0 THEN t.TRN_QTY ELSE 0 END AS SALEQTY, "
        "CASE WHEN t.TRN_QTY < 0 THEN coalesce(t.TRADEPRICE, 0) ELSE 0 END AS SALEPRICE, "
        "CASE WHEN t.TRN_QTY < 0 THEN abs(coalesce(t.TRN_BROK, 0)) ELSE 0 END AS SALE_BROK, "
        "CASE WHEN t.TRN_QTY < 0 THEN abs(coalesce(t.TRN_BROK, 0)) * CAST(?1 AS numeric) ELSE 0 END AS SALESTAX, "
        "CASE WHEN t.TRN_QTY < 0 THEN coalesce(abs(t.TRN_QTY) * t.TRADEPRICE - t.TRN_BROK, 0) ELSE 0 END AS SALEVALUE, "
        "coalesce(t.NETPRICE, 0) AS NETPRICE, left(t.INSTRUMENT_TYPE, 3) AS INS_TYP, t.SYMBOL, t.EXPIRYDATE, t.TRADE_DATE, "
        "coalesce(t.TRADESTATUS, ' ') AS TRADESTATUS, t.STRIKEPRICE AS STRK, coalesce(s.TOTALSTT, 0) AS TOTALSTT, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.FSTAX, 0) END AS FSTAX, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.OPSTAX, 0) END AS OPSTAX, 0 AS STAX, "
        "CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN coalesce(g.OPT_NSETAX, 0) ELSE 0 END AS OP_NSETAX, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(o.OTH, 0) + coalesce(g.STAMP, 0) END AS DEBIT, "
        "CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN 0 ELSE coalesce(g.FDLY_NSETAX, 0) END AS FUT_NSETAX, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.STAX2, 0) END AS STAX2, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.WNSETAX2, 0) END AS WNSETAX2, 0 AS DEBIT3, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.STAX3, 0) END AS STAX3, "
        "CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.WNSETAX3, 0) END AS WNSETAX3, p.ITAXNO%7 "
        "FROM %1 t JOIN %2 p ON p.PAR_CODE = t.CLIENTCODE "
        "LEFT JOIN %3 k ON k.PARTY_CD = t.CLIENTCODE AND k.PDATE = t.TRADE_DATE AND k.EXCH = coalesce(t.EXCHANGE, 'NFO') "
        "LEFT JOIN %4 s ON s.CLIENTCODE = t.CLIENTCODE AND s.STTDATE = t.TRADE_DATE AND s.EXCH = coalesce(t.EXCHANGE, 'NFO') "
        "LEFT JOIN %5 g ON g.CL = t.CLIENTCODE AND g.DAY = t.TRADE_DATE AND g.EXCH = coalesce(t.EXCHANGE, 'NFO') "
        "LEFT JOIN %6 o ON o.CL = t.CLIENTCODE AND o.DAY = t.TRADE_DATE AND o.EXCH = coalesce(t.EXCHANGE, 'NFO')%8 "
        "WHERE %9 ORDER BY %10t.TRADENO, t.ROWID")
        .arg(t(owner, "SLBTRNMAST"), t(owner, "PARTYMST"), notesOfRange(owner), sttOfRange(owner, true), ledger, other, scope.key,
             scope.join, where)
        .arg(scope.order);
    // "?1" marks the rate; the values are bound in the order their places stand in the text:
    // the select list's two rates, the joins k, s, g, o and the run's list, then the conditions.
    QString text = sql;
    QVariantList ordered;
    ordered << rate << rate;
    ordered << from << to;                                   // k
    ordered << from << to << filter.sttType;                 // s
    ordered << db::bindValue(stamp) << db::bindValue(stamp) << from << to;  // g
    ordered << from << to;                                   // o
    ordered << scope.args;                                   // l
    ordered << whereArgs;
    text.replace(QStringLiteral("?1"), QStringLiteral("?"));
    return {text, ordered};
}

namespace {

enum class ListKind { Stt, ByExchange, NoStt };

SqlStatement tradeList(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, ListKind kind,
                       const RunScope* run) {
    const QVariant from = filter.from(), to = filter.to();
    const QString rate = rateOf(db, filter);
    const Scope scope = scopeOf(run, QStringLiteral("coalesce(t.EXCHANGE, 'NFO')"));
    const bool bySign = kind == ListKind::NoStt;
    const QString buy = bySign ? QStringLiteral("t.TRN_QTY > 0") : QStringLiteral("t.BUYSELLIND = '1'");
    const QString sale = bySign ? QStringLiteral("t.TRN_QTY < 0") : QStringLiteral("t.BUYSELLIND = '2'");

    QString cols = QStringLiteral(
        "%1 AS ORDERNO, t.ORDER_TIME, t.TRADENO, t.TRADE_TIME, "
        "CASE WHEN t.OPTIONTYPE = 'FX' THEN t.SECURITYNAME ELSE concat(t.SECURITYNAME, ' ', t.OPTIONTYPE, ' ', trim_scale(t.STRIKEPRICE)) "
        "  END AS SECURITYNAME, "
        "CASE WHEN %2 THEN abs(t.TRN_QTY) ELSE 0 END AS PURQTY, CASE WHEN %2 THEN t.TRADEPRICE ELSE 0 END AS PURPRICE, "
        "CASE WHEN %2 THEN abs(t.TRN_QTY) * t.TRADEPRICE + t.TRN_BROK ELSE 0 END AS PURVALUE, "
        "CASE WHEN %2 THEN t.NETPRICE ELSE 0 END AS PURNETPRICE, CASE WHEN %2 THEN coalesce(t.TRN_BROK, 0) ELSE 0 END AS PUR_BROK, "
        "CASE WHEN %2 THEN abs(coalesce(t.TRN_BROK, 0)) * CAST(? AS numeric) ELSE 0 END AS PURSTAX, "
        "CASE WHEN %3 THEN abs(t.TRN_QTY) ELSE 0 END AS SALEQTY, CASE WHEN %3 THEN t.TRADEPRICE ELSE 0 END AS SALEPRICE, "
        "CASE WHEN %3 THEN abs(t.TRN_QTY) * t.TRADEPRICE - t.TRN_BROK ELSE 0 END AS SALEVALUE, "
        "CASE WHEN %3 THEN t.NETPRICE ELSE 0 END AS SALENETPRICE, CASE WHEN %3 THEN coalesce(t.TRN_BROK, 0) ELSE 0 END AS SALE_BROK, "
        "CASE WHEN %3 THEN abs(coalesce(t.TRN_BROK, 0)) * CAST(? AS numeric) ELSE 0 END AS SALESTAX")
                       .arg(bySign ? QStringLiteral("t.ORDERNO") : QStringLiteral("coalesce(t.ORDERNO, 0)"), buy, sale);
    QVariantList args{rate, rate};
    if (bySign) cols += QStringLiteral(", t.BROKROUND");
    else
        cols += QStringLiteral(", coalesce(s.TOTALSTT, 0) AS TOTALSTT, t.BROKROUND, 0 - t.TRN_QTY * t.TRADEPRICE AS TOTAL, "
                               "coalesce(t.TRN_BROK, 0) AS TRN_BROK");

    QString joins;
    if (!bySign) {
        const QString stt = QStringLiteral("(SELECT CLIENTCODE, STTDATE, %1 AS EXCH, sum(TOTALSTT) AS TOTALSTT FROM %2 "
                                           "WHERE RECORDTYPE = '20' AND STTDATE BETWEEN ? AND ? AND TYPE = ? GROUP BY 1, 2, 3)")
                                .arg(kind == ListKind::ByExchange ? QStringLiteral("coalesce(EXCHANGE, 'NFO')") : QStringLiteral("''"),
                                     t(owner, "STTFILEFO"));
        joins = QStringLiteral(" LEFT JOIN %1 s ON s.CLIENTCODE = t.CLIENTCODE AND s.STTDATE = t.TRADE_DATE%2")
                    .arg(stt, kind == ListKind::ByExchange ? QStringLiteral(" AND s.EXCH = coalesce(t.EXCHANGE, 'NFO')") : QString());
        args << from << to << filter.sttType;
    }
    joins += scope.join;
    args << scope.args;

    QString where = QStringLiteral("t.TRADE_DATE BETWEEN ? AND ? AND %1").arg(QLatin1String(kPrintFlag));
    args << from << to;
    // A run's contract list already holds the client range; empty boxes there mean every client.
    if (!run || !filter.clientFrom.isEmpty()) {
        where += QStringLiteral(" AND t.CLIENTCODE BETWEEN ? AND ?");
        args << db::bindValue(filter.clientFrom) << db::bindValue(filter.clientTo);
    }
    if (bySign || !filter.includeBfCf) where += QStringLiteral(" AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF')");
    // Under a run the contract list's own exchange narrows the trades, so a client numbered on two
    // exchanges gets each exchange's trades on its note.
    if (kind == ListKind::ByExchange && !run) {
        where += QStringLiteral(" AND coalesce(t.EXCHANGE, 'NFO') = ?");
        args << filter.exchangeCode();
    }
    QString sql = QStringLiteral("SELECT %1%2 FROM %3 t JOIN %4 p ON p.PAR_CODE = t.CLIENTCODE%5 WHERE %6")
                      .arg(cols, scope.key, t(owner, "SLBTRNMAST"), t(owner, "PARTYMST"), joins, where);
    if (run) sql += QStringLiteral(" ORDER BY ") + scope.order + QStringLiteral("t.TRADENO, t.ROWID");
    return {sql, args};
}

}  // namespace

SqlStatement BuildTradeListQuery(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, const RunScope* run) {
    return tradeList(db, owner, filter, ListKind::Stt, run);
}

SqlStatement BuildTradeListQueryByExchange(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                                           const RunScope* run) {
    return tradeList(db, owner, filter, ListKind::ByExchange, run);
}

SqlStatement BuildTradeListQueryNoStt(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter,
                                      const RunScope* run) {
    return tradeList(db, owner, filter, ListKind::NoStt, run);
}

SqlStatement contractViewStatement(const QString& owner, const ContractNoteFilter& filter) {
    QString where = QStringLiteral("f.PDATE BETWEEN ? AND ?");
    QVariantList args{filter.from(), filter.to()};
    if (!filter.clientFrom.isEmpty() && !filter.clientTo.isEmpty()) {
        where += QStringLiteral(" AND f.PARTY_CD BETWEEN ? AND ?");
        args << filter.clientFrom << filter.clientTo;
    }
    return {QStringLiteral("SELECT f.PARTY_CD, p.PAR_NAME, to_char(f.PDATE, 'dd-mm-yyyy') AS TR_DATE, f.CONTNO FROM %1 f "
                           "JOIN %2 p ON f.PARTY_CD = p.PAR_CODE WHERE %3 ORDER BY f.CONTNO, f.PDATE, f.PARTY_CD")
                .arg(t(owner, "FOPARTYCONT"), t(owner, "PARTYMST"), where),
            args};
}

}  // namespace notes
