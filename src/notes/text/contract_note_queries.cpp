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

// A statement's text with its bound values in the order of their places.
struct Text {
    QString sql;
    QVariantList args;
    Text& add(const QString& text, const QVariantList& values = {}) {
        sql += text;
        args << values;
        return *this;
    }
};

// The values of a note's contract (its client, day and exchange), the same on each of its trades,
// by name; each value is over the client's PARTYMST row p and the contract's joined rows.
using ContractValues = QList<std::pair<QLatin1String, QString>>;

// Where a statement reads its contract values: in place, on each trade row, or (in a run) once per
// contract from the run's contract values, so the trade rows leave the shared ones out.
class ContractColumns {
public:
    ContractColumns(ContractValues values, bool fromRow) : values_(std::move(values)), fromRow_(fromRow) {}
    QString value(QLatin1String name) const {
        for (const auto& [n, v] : values_)
            if (n == name) return v;
        throw common::Refusal(QStringLiteral("Contract notes"), QStringLiteral("No contract value %1.").arg(name));
    }
    // The values as trade columns, ", "-led; none in a run, whose rows take them from the
    // contract's values (rowColumns of the names shared()).
    QString columns(std::initializer_list<const char*> names) {
        QString out;
        for (const char* n : names) {
            const QLatin1String name(n);
            shared_ << name;
            if (!fromRow_) out += QStringLiteral(", ") + value(name) + QStringLiteral(" AS ") + name;
        }
        return out;
    }
    // The names columns() was asked for, in its order.
    const QList<QLatin1String>& shared() const { return shared_; }
    // The select list of the contract's row: the values of the names under their names.
    QString rowColumns(const QList<QLatin1String>& names) const {
        QStringList out;
        for (const QLatin1String& n : names)
            for (const auto& [name, v] : values_)
                if (name == n) out << v + QStringLiteral(" AS ") + n;
        return out.join(QStringLiteral(", "));
    }

private:
    ContractValues values_;
    bool fromRow_;
    QList<QLatin1String> shared_;
};

// The keys a contract's rows join on: the trade's own, or the run's list l.
struct ContractKey {
    QString client, day, exchange;
};
const ContractKey kTradeKey{QStringLiteral("t.CLIENTCODE"), QStringLiteral("t.TRADE_DATE"), QStringLiteral("coalesce(t.EXCHANGE, 'NFO')")};
const ContractKey kListKey{QStringLiteral("l.PARTY_CD"), QStringLiteral("l.PDATE"), QStringLiteral("l.RUN_EXCH")};

// What a run's trade statement is made of. Its columns read the trade t, its client p and the
// contract's joined rows.
struct RunParts {
    QString columns;
    QVariantList columnArgs;
    Text tradeWhere;          // over t
    Text contractJoins;       // on kTradeKey, or none
    Text contractWhere;       // over p
    QString filter;           // over t and contractJoins, or nothing
    // The values the rows share with their contract, over l, p and sharedJoins (on kListKey), for
    // the run's contract values; or none.
    QString sharedColumns;
    Text sharedJoins;
};

// A run's trade statement: the trades of the run's contracts with their contract's joined rows,
// by the contract's place in the run's list (RUN_ORD), number and row, joined, projected and
// sorted by the parallel workers (runKeysJoin); the server only merges their sorted rows.
SqlStatement runStatement(const QString& owner, const RunScope& run, const RunParts& parts) {
    Text s;
    s.add(QStringLiteral("SELECT %1 FROM %2 t JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE %4")
              .arg(parts.columns, t(owner, "SLBTRNMAST"), t(owner, "PARTYMST"),
                   runKeysJoin(run.list.sql, contractListOrder(QStringLiteral("r")))),
          parts.columnArgs + run.list.args);
    s.add(parts.contractJoins.sql, parts.contractJoins.args);
    s.add(QStringLiteral(" WHERE (")).add(parts.tradeWhere.sql, parts.tradeWhere.args);
    s.add(QStringLiteral(") AND (")).add(parts.contractWhere.sql, parts.contractWhere.args).add(QStringLiteral(")"));
    if (!parts.filter.isEmpty()) s.add(QStringLiteral(" AND (%1)").arg(parts.filter));
    s.add(QStringLiteral(" ORDER BY l.RUN_ORD, t.TRADENO, t.ROWID"));

    // Each contract's shared values once, for the contracts the statement's rows can belong to.
    run.contractValues = {};
    if (!parts.sharedColumns.isEmpty()) {
        Text v;
        v.add(QStringLiteral("SELECT l.RUN_KEY, %1 FROM (%2) l JOIN %3 p ON p.PAR_CODE = l.PARTY_CD")
                  .arg(parts.sharedColumns, run.list.sql, t(owner, "PARTYMST")),
              run.list.args);
        v.add(parts.sharedJoins.sql, parts.sharedJoins.args);
        v.add(QStringLiteral(" WHERE ")).add(parts.contractWhere.sql, parts.contractWhere.args);
        run.contractValues = {v.sql, v.args};
    }
    return {s.sql, s.args};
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

QString runKey(const QString& client, const QString& day, const QString& exchange) {
    return QStringLiteral("concat_ws('|', %1, %2, %3)").arg(client, day, exchange);
}

QString runKeysJoin(const QString& list, const QString& order) {
    return QStringLiteral("JOIN unnest((SELECT array_agg(r.RUN_KEY ORDER BY %1) FROM (%2) r)) WITH ORDINALITY AS l(RUN_KEY, RUN_ORD) "
                          "ON l.RUN_KEY = %3")
        .arg(order, list, runKey(kTradeKey.client, kTradeKey.day, kTradeKey.exchange));
}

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
    QString columns;
    for (const QString& c : QStringList{"PARTY_CD", "PAR_NAME", "PAR_ADD1", "PAR_ADD2", "PAR_ADD3", "PAR_ADD4", "PDATE", "CONTNO", "ITAXNO"} +
                                extraColumns + QStringList{"RUN_EXCH", "RUN_KEY"})
        columns += (columns.isEmpty() ? QStringLiteral("c.") : QStringLiteral(", c.")) + c;
    // The lowest serial of each client, day and exchange by its place among them rather than by
    // DISTINCT ON, so the planner still sees the list's client and day as FOPARTYCONT's columns
    // when a run's trades join it.
    const QString sql =
        QStringLiteral("SELECT %6 FROM (SELECT f.PARTY_CD, p.PAR_NAME, p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, f.PDATE, f.CONTNO, "
                       "p.ITAXNO%1, coalesce(f.EXCHANGE, 'NFO') AS RUN_EXCH, %7 AS RUN_KEY, "
                       "row_number() OVER (PARTITION BY f.PARTY_CD, f.PDATE, coalesce(f.EXCHANGE, 'NFO') "
                       "ORDER BY f.CONTSLNO NULLS LAST, f.CONTNO) AS SERIAL_PLACE "
                       "FROM %2 f JOIN %3 p ON p.PAR_CODE = f.PARTY_CD WHERE %4) c WHERE c.SERIAL_PLACE = 1 ORDER BY %5")
            .arg(extra, t(owner, "FOPARTYCONT"), t(owner, "PARTYMST"), where, contractListOrder(QStringLiteral("c")), columns,
                 runKey(QStringLiteral("f.PARTY_CD"), QStringLiteral("f.PDATE"), QStringLiteral("coalesce(f.EXCHANGE, 'NFO')")));
    return {sql, args};
}

SqlStatement BuildContractNoteQuery(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, const RunScope* run) {
    const QVariant from = filter.from(), to = filter.to();
    const QString rate = rateOf(db, filter);
    const QString stamp = stampDutyControl(db, owner);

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
    // The contract's rows k, s, g and o, joined on its key.
    const auto contractJoins = [&](const ContractKey& key) {
        return Text{QStringLiteral(" LEFT JOIN %1 k ON k.PARTY_CD = %5 AND k.PDATE = %6 AND k.EXCH = %7"
                                   " LEFT JOIN %2 s ON s.CLIENTCODE = %5 AND s.STTDATE = %6 AND s.EXCH = %7"
                                   " LEFT JOIN %3 g ON g.CL = %5 AND g.DAY = %6 AND g.EXCH = %7"
                                   " LEFT JOIN %4 o ON o.CL = %5 AND o.DAY = %6 AND o.EXCH = %7")
                        .arg(notesOfRange(owner), sttOfRange(owner, true), ledger, other, key.client, key.day, key.exchange),
                    {from, to, from, to, filter.sttType, db::bindValue(stamp), db::bindValue(stamp), from, to, from, to}};
    };
    const auto charge = [](const char* column) {
        return QStringLiteral("CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(g.%1, 0) END").arg(QLatin1String(column));
    };
    ContractColumns contract(
        {{QLatin1String("PAR_CODE"), QStringLiteral("p.PAR_CODE")}, {QLatin1String("PAR_NAME"), QStringLiteral("p.PAR_NAME")},
         {QLatin1String("PAR_ADD1"), QStringLiteral("p.PAR_ADD1")}, {QLatin1String("PAR_ADD2"), QStringLiteral("p.PAR_ADD2")},
         {QLatin1String("PAR_ADD3"), QStringLiteral("p.PAR_ADD3")}, {QLatin1String("PAR_ADD4"), QStringLiteral("p.PAR_ADD4")},
         {QLatin1String("CONTNO"), QStringLiteral("k.CONTNO")}, {QLatin1String("PDATE"), QStringLiteral("k.PDATE")},
         {QLatin1String("TOTALSTT"), QStringLiteral("coalesce(s.TOTALSTT, 0)")}, {QLatin1String("FSTAX"), charge("FSTAX")},
         {QLatin1String("OPSTAX"), charge("OPSTAX")}, {QLatin1String("STAX"), QStringLiteral("0")},
         {QLatin1String("OPT_NSETAX"), QStringLiteral("coalesce(g.OPT_NSETAX, 0)")},
         {QLatin1String("DEBIT"), QStringLiteral("CASE WHEN k.PDATE IS NULL THEN 0 ELSE coalesce(o.OTH, 0) + coalesce(g.STAMP, 0) END")},
         {QLatin1String("FDLY_NSETAX"), QStringLiteral("coalesce(g.FDLY_NSETAX, 0)")}, {QLatin1String("STAX2"), charge("STAX2")},
         {QLatin1String("WNSETAX2"), charge("WNSETAX2")}, {QLatin1String("DEBIT3"), QStringLiteral("0")},
         {QLatin1String("STAX3"), charge("STAX3")}, {QLatin1String("WNSETAX3"), charge("WNSETAX3")},
         {QLatin1String("ITAXNO"), QStringLiteral("p.ITAXNO")}},
        run != nullptr);
    // In this order, so the columns keep theirs; one statement each, so the shared names do too.
    QString columns = contract.columns({"PAR_CODE", "PAR_NAME", "PAR_ADD1", "PAR_ADD2", "PAR_ADD3", "PAR_ADD4", "CONTNO", "PDATE"});
    // The trade's own columns, each left out of a run's rows when the layout does not read it.
    QVariantList columnArgs;
    const auto own = [&](const char* name, const QString& sql, const QVariantList& args = {}) {
        if (run && !run->tradeColumns.isEmpty() && !run->tradeColumns.contains(QLatin1String(name))) return;
        columns += QStringLiteral(", ") + sql + QStringLiteral(" AS ") + QLatin1String(name);
        columnArgs << args;
    };
    own("ORDERNO", QStringLiteral("t.ORDERNO"));
    own("ORDER_TIME", QStringLiteral("t.ORDER_TIME"));
    own("TRADENO", QStringLiteral("t.TRADENO"));
    own("TRADE_TIME", QStringLiteral("CASE WHEN t.TRADESTATUS IN ('11', '12') THEN t.TRADE_TIME ELSE t.TRADESTATUS END"));
    own("PURQTY", QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END"));
    own("PURPRICE", QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN coalesce(t.TRADEPRICE, 0) ELSE 0 END"));
    own("PUR_BROK", QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN abs(coalesce(t.TRN_BROK, 0)) ELSE 0 END"));
    own("PURSTAX", QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN abs(coalesce(t.TRN_BROK, 0)) * CAST(? AS numeric) ELSE 0 END"), {rate});
    own("PURVALUE", QStringLiteral("CASE WHEN t.TRN_QTY > 0 THEN coalesce(abs(t.TRN_QTY) * t.TRADEPRICE + t.TRN_BROK, 0) ELSE 0 END"));
    own("SECURITYNAME", QStringLiteral("CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN concat(t.SECURITYNAME, ' ', t.OPTIONTYPE, ' ', "
                                       "trim_scale(t.STRIKEPRICE)) ELSE t.SECURITYNAME END"));
    own("SALEQTY", QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN t.TRN_QTY ELSE 0 END"));
    own("SALEPRICE", QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN coalesce(t.TRADEPRICE, 0) ELSE 0 END"));
    own("SALE_BROK", QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN abs(coalesce(t.TRN_BROK, 0)) ELSE 0 END"));
    own("SALESTAX", QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN abs(coalesce(t.TRN_BROK, 0)) * CAST(? AS numeric) ELSE 0 END"), {rate});
    own("SALEVALUE", QStringLiteral("CASE WHEN t.TRN_QTY < 0 THEN coalesce(abs(t.TRN_QTY) * t.TRADEPRICE - t.TRN_BROK, 0) ELSE 0 END"));
    own("NETPRICE", QStringLiteral("coalesce(t.NETPRICE, 0)"));
    own("INS_TYP", QStringLiteral("left(t.INSTRUMENT_TYPE, 3)"));
    own("SYMBOL", QStringLiteral("t.SYMBOL"));
    own("EXPIRYDATE", QStringLiteral("t.EXPIRYDATE"));
    own("TRADE_DATE", QStringLiteral("t.TRADE_DATE"));
    own("TRADESTATUS", QStringLiteral("coalesce(t.TRADESTATUS, ' ')"));
    own("STRK", QStringLiteral("t.STRIKEPRICE"));
    columns += contract.columns({"TOTALSTT", "FSTAX", "OPSTAX", "STAX"});
    own("OP_NSETAX", QStringLiteral("CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN %1 ELSE 0 END").arg(contract.value(QLatin1String("OPT_NSETAX"))));
    columns += contract.columns({"DEBIT"});
    own("FUT_NSETAX", QStringLiteral("CASE WHEN left(t.INSTRUMENT_TYPE, 3) = 'OPT' THEN 0 ELSE %1 END").arg(contract.value(QLatin1String("FDLY_NSETAX"))));
    columns += contract.columns({"STAX2", "WNSETAX2", "DEBIT3", "STAX3", "WNSETAX3", "ITAXNO"});
    columns.remove(0, 2);

    Text trades{QStringLiteral("t.TRADE_DATE BETWEEN ? AND ? AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF')"), {from, to}};
    if (filter.excludeExAs) trades.add(QStringLiteral(" AND coalesce(t.TRADESTATUS, ' ') NOT IN ('EX', 'AS', 'CL')"));
    Text clients{QLatin1String(kPrintFlag), {}};
    if (!filter.clientFrom.isEmpty())
        clients.add(QStringLiteral(" AND p.PAR_CODE BETWEEN ? AND ?"), {filter.clientFrom, db::bindValue(filter.clientTo)});
    if (run) {
        RunParts parts;
        parts.columns = columns + QStringLiteral(", l.RUN_KEY");
        parts.columnArgs = columnArgs;
        parts.tradeWhere = trades.add(QStringLiteral(" AND left(t.INSTRUMENT_TYPE, 3) IN ('OPT', 'SLB', 'FUT')"));
        parts.contractJoins = contractJoins(kTradeKey);
        parts.contractWhere = clients;
        // Option trades, and the SLB and futures trades of numbered client-days.
        parts.filter =
            QStringLiteral("left(t.INSTRUMENT_TYPE, 3) = 'OPT' OR %1 IS NOT NULL").arg(contract.value(QLatin1String("CONTNO")));
        parts.sharedColumns = contract.rowColumns(contract.shared());
        parts.sharedJoins = contractJoins(kListKey);
        return runStatement(owner, *run, parts);
    }
    Text s{QStringLiteral("SELECT %1 FROM %2 t JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE").arg(columns, t(owner, "SLBTRNMAST"), t(owner, "PARTYMST")),
           columnArgs};
    const Text joins = contractJoins(kTradeKey);
    s.add(joins.sql, joins.args).add(QStringLiteral(" WHERE ")).add(trades.sql, trades.args);
    s.add(QStringLiteral(" AND ")).add(clients.sql, clients.args);
    s.add(QStringLiteral(" AND (left(t.INSTRUMENT_TYPE, 3) = 'OPT' OR (left(t.INSTRUMENT_TYPE, 3) IN ('SLB', 'FUT') AND k.CONTNO IS NOT NULL))"
                         " ORDER BY t.TRADENO, t.ROWID"));
    return {s.sql, s.args};
}

namespace {

enum class ListKind { Stt, ByExchange, NoStt };

SqlStatement tradeList(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter, ListKind kind,
                       const RunScope* run) {
    const QVariant from = filter.from(), to = filter.to();
    const QString rate = rateOf(db, filter);
    const bool bySign = kind == ListKind::NoStt;
    const QString buy = bySign ? QStringLiteral("t.TRN_QTY > 0") : QStringLiteral("t.BUYSELLIND = '1'");
    const QString sale = bySign ? QStringLiteral("t.TRN_QTY < 0") : QStringLiteral("t.BUYSELLIND = '2'");
    ContractColumns contract({{QLatin1String("TOTALSTT"), QStringLiteral("coalesce(s.TOTALSTT, 0)")}}, run != nullptr);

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
    if (bySign) cols += QStringLiteral(", t.BROKROUND");
    else
        cols += contract.columns({"TOTALSTT"}) +
                QStringLiteral(", t.BROKROUND, 0 - t.TRN_QTY * t.TRADEPRICE AS TOTAL, coalesce(t.TRN_BROK, 0) AS TRN_BROK");

    // The contract's STT row s, joined on its key.
    const auto stt = [&](const ContractKey& key) {
        if (bySign) return Text{};
        const bool byExchange = kind == ListKind::ByExchange;
        return Text{QStringLiteral(" LEFT JOIN (SELECT CLIENTCODE, STTDATE, %1 AS EXCH, sum(TOTALSTT) AS TOTALSTT FROM %2 "
                                   "WHERE RECORDTYPE = '20' AND STTDATE BETWEEN ? AND ? AND TYPE = ? GROUP BY 1, 2, 3) s "
                                   "ON s.CLIENTCODE = %3 AND s.STTDATE = %4%5")
                        .arg(byExchange ? QStringLiteral("coalesce(EXCHANGE, 'NFO')") : QStringLiteral("''"), t(owner, "STTFILEFO"),
                             key.client, key.day, byExchange ? QStringLiteral(" AND s.EXCH = ") + key.exchange : QString()),
                    {from, to, filter.sttType}};
    };

    Text trades{QStringLiteral("t.TRADE_DATE BETWEEN ? AND ?"), {from, to}};
    // A run's contract list already holds the client range; empty boxes there mean every client.
    if (!run || !filter.clientFrom.isEmpty())
        trades.add(QStringLiteral(" AND t.CLIENTCODE BETWEEN ? AND ?"), {db::bindValue(filter.clientFrom), db::bindValue(filter.clientTo)});
    if (bySign || !filter.includeBfCf) trades.add(QStringLiteral(" AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF')"));
    // Under a run the contract list's own exchange narrows the trades, so a client numbered on two
    // exchanges gets each exchange's trades on its note.
    if (kind == ListKind::ByExchange && !run) trades.add(QStringLiteral(" AND coalesce(t.EXCHANGE, 'NFO') = ?"), {filter.exchangeCode()});

    if (run) {
        RunParts parts;
        parts.columns = cols + QStringLiteral(", l.RUN_KEY");
        parts.columnArgs = {rate, rate};
        parts.tradeWhere = trades;
        parts.contractWhere = Text{QLatin1String(kPrintFlag), {}};
        if (!bySign) parts.sharedColumns = contract.rowColumns(contract.shared());
        parts.sharedJoins = stt(kListKey);
        return runStatement(owner, *run, parts);
    }
    Text s{QStringLiteral("SELECT %1 FROM %2 t JOIN %3 p ON p.PAR_CODE = t.CLIENTCODE").arg(cols, t(owner, "SLBTRNMAST"), t(owner, "PARTYMST")),
           {rate, rate}};
    const Text joins = stt(kTradeKey);
    s.add(joins.sql, joins.args).add(QStringLiteral(" WHERE %1 AND ").arg(QLatin1String(kPrintFlag))).add(trades.sql, trades.args);
    return {s.sql, s.args};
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
