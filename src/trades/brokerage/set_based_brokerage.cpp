/*
 * Prices the open, still unmarked trades of one client's day from brokerage slabs, storing
 * brokerage, net price and the two bases of the option cap on each trade. The day is worked in two
 * passes: first by symbol with the contract's lot size, then by instrument type for what is left.
 * Each pass lists its groups, searches the best slab for each and hands it to one UPDATE. The
 * passes are tied together by BROKRECAL: pricing sets it to 'Y' and reads only rows where it is
 * null, so the first slab to reach a row settles it and the order of the passes matters.
 */
#include "trades/brokerage/set_based_brokerage.h"

#include <vector>

#include "common/exchange_params.h"
#include "platform/db/db.h"
#include "trades/brokerage/brokerage_db.h"

namespace brokerage {

// Works out a rate b per unit and applies it to the quantity. With kind "Value" the minimum is
// compared as it stands: price 200 at 0.5 percent gives 1.00, so a minimum of 2 wins. With another
// kind the minimum is first divided by the lot size: 50 over a lot of 25 is again 2, and the
// larger of 2 and the floor is taken. Only a percentage result is rounded to places; a minimum or
// floor is used as stored. An empty symbol takes every symbol of the instrument type.
void UpdateSlbBrokerage(const QString& tradeDate, const QString& client, const QString& symbol, const QString& minimumKind,
                        const db::Decimal& percentage, const db::Decimal& minimum, const QString& strikeAddend, int places,
                        int lotSize, const QString& instrumentType, const db::Decimal& floor, const QString& exchange,
                        const QString& signFlag) {
    // The addend is a column or a number the caller chose, never text pasted from elsewhere.
    if (strikeAddend != QLatin1String("STRIKEPRICE") && strikeAddend != QLatin1String("0"))
        throw std::invalid_argument("strike addend must be STRIKEPRICE or 0");
    const QString ex = exchangeOf(exchange);
    const QDate day = dayOf(tradeDate);
    // B per unit: P = (price + addend) x percentage / 100; m = minimum / lot size.
    const QString sql = sqlText(QStringLiteral(
        "WITH p AS (SELECT CAST(? AS date) AS day, CAST(? AS varchar) AS client, coalesce(CAST(? AS varchar), '') AS symbol,\n"
        "    CAST(? AS boolean) AS perunit, CAST(? AS numeric) AS pct, CAST(? AS numeric) AS minimum, CAST(? AS integer) AS places,\n"
        "    CAST(? AS integer) AS lot, coalesce(CAST(? AS varchar), '') AS itype, CAST(? AS numeric) AS floor,\n"
        "    CAST(? AS varchar) AS exch, coalesce(CAST(? AS varchar), '') AS flag),\n"
        "r AS (\n"
        "  SELECT x.ROWID AS rid, x.TRN_QTY AS q, x.TRADEPRICE AS tp, p.flag,\n"
        "         (x.TRADEPRICE + %1) * p.pct / 100 AS pp, p.minimum / p.lot AS m, p.minimum, p.floor, p.places, p.perunit,\n"
        "         abs((x.TRN_QTY / p.lot) * 100) AS blot, abs(x.TRN_QTY * x.TRADEPRICE * 2.5 / 100) AS b25\n"
        "  FROM {SLBTRNMAST} x CROSS JOIN p\n"
        "  WHERE x.TRADE_DATE = p.day AND x.CLIENTCODE = p.client AND x.BROKRECAL IS NULL AND %2\n"
        "    AND coalesce(x.EXCHANGE, 'NFO') = p.exch AND x.INSTRUMENT_TYPE = p.itype AND (p.symbol = '' OR x.SYMBOL = p.symbol)),\n"
        "b AS (\n"
        "  SELECT r.*, CASE WHEN r.perunit THEN CASE WHEN r.pp > r.minimum THEN round(r.pp, r.places) ELSE r.minimum END\n"
        "                   WHEN r.pp <= r.m THEN greatest(r.m, r.floor)\n"
        "                   WHEN r.pp > r.floor THEN round(r.pp, r.places) ELSE r.floor END AS b\n"
        "  FROM r)\n"
        "UPDATE {SLBTRNMAST} t SET BROKROUND = b.b, BROKRECAL = 'Y', TRN_BROK_LOT = b.blot, TRN_BROK_25 = b.b25,\n"
        "  NETPRICE = CASE WHEN b.flag = 'N' THEN b.tp\n"
        "                  WHEN (b.flag = 'P') = (sign(b.q) = -1) THEN round(b.tp + b.b, 4) ELSE round(b.tp - b.b, 4) END,\n"
        "  TRN_BROK = CASE WHEN b.flag = 'N' THEN 0 WHEN b.flag = 'P' THEN round(0 - abs(b.q) * b.b, 2)\n"
        "                  ELSE abs(round(b.q * b.b, 2)) END\n"
        "FROM b WHERE t.ROWID = b.rid")
                                    .arg(strikeAddend == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("x.STRIKEPRICE"),
                                         openStatus(QStringLiteral("x"))));
    // The values follow the column order of cte p. For flag 'P' the brokerage is stored negative
    // and the net price moves the other way: a positive quantity gets price minus b, a negative
    // one price plus b. Flag 'N' stores 0 and leaves the net price at the trade price.
    db::execute(con(), sql,
                {day, client, symbol, minimumKind == QLatin1String("Value"), numText(percentage), numText(minimum), places, lotSize,
                 instrumentType, numText(floor), ex, signFlag});
    // The option cap over the client's day, on the bases the pricing stored; posted rows keep theirs.
    QString loaded = ex;
    // The parameters are loaded before MemberFlag is read below; the copy is passed because ex is
    // const.
    common::LoadExchangeParameters(loaded);
    if (common::exchangeParameters().MemberFlag != QLatin1String("Y")) return;
    // The cap is the larger of the two bases. For quantity 50, lot 25 and price 100 they are 50 /
    // 25 x 100 = 200 and 2.5 percent of 5000 = 125, so brokerage above 200 becomes 200. A second
    // run changes nothing, since a capped row no longer exceeds its cap.
    db::execute(con(),
                sqlText(QStringLiteral(
                    "UPDATE {SLBTRNMAST} SET TRN_BROK = sign(TRN_BROK) * CASE WHEN TRN_BROK_LOT > TRN_BROK_25 THEN TRN_BROK_LOT ELSE TRN_BROK_25 END\n"
                    "WHERE TRADE_DATE = ? AND CLIENTCODE = ? AND INSTRUMENT_TYPE LIKE 'OPT%' AND coalesce(EXCHANGE, 'NFO') = ?\n"
                    "  AND POSTINGFLAG IS NULL AND TRN_BROK > CASE WHEN TRN_BROK_LOT > TRN_BROK_25 THEN TRN_BROK_LOT ELSE TRN_BROK_25 END")),
                {day, client, ex});
}

namespace {

struct Slab {
    // "Value" compares the minimum per unit; another kind spreads it over the lot.
    QString kind;
    db::Decimal percentage, minimum, floor;
};

// The first slab of the search, in step order and within a step the one stored last. Steps are
// numbered as the search lists them; bySymbol adds the symbol steps.
bool findSlab(const QString& client, const QString& symbol, const QString& instrumentType, const QDate& day,
              const QString& exchange, bool bySymbol, Slab& out) {
    // The step is owner plus kind: the client's own slabs take 1 to 4, those under its FOSLABID 5
    // to 8, the common 'ZZZZZZ' ones 9 and 10. Owner therefore outranks closeness of match: the
    // client's own 'All Type' slab without a symbol (0 + 4) beats a FOSLABID slab for the exact
    // type and symbol (4 + 1). Step 10 accepts a common 'All Type' slab whatever its symbol, while
    // for the other owners a slab naming another symbol gets no step and drops out.
    const QString sql = sqlText(QStringLiteral(
        "WITH p AS (SELECT CAST(? AS varchar) AS client, coalesce(CAST(? AS varchar), '') AS symbol,\n"
        "    coalesce(CAST(? AS varchar), '') AS itype, CAST(? AS date) AS day, CAST(? AS varchar) AS exch, CAST(? AS boolean) AS bysymbol),\n"
        "ids AS (SELECT m.FOSLABID AS id FROM {PARTYMST} m CROSS JOIN p WHERE m.PAR_CODE = p.client AND coalesce(m.FOSLABID, '') <> '')\n"
        "SELECT coalesce(s.BROKTYPE, 'Value'), coalesce(s.FIXEDBROK, 0), coalesce(s.FIXMIN, 0), coalesce(s.LOTMIN, 0)\n"
        "FROM {FOBROKSLAB} s CROSS JOIN p\n"
        "CROSS JOIN LATERAL (SELECT CASE\n"
        "    WHEN s.SLB_CLIENTCD = p.client THEN 0\n"
        "    WHEN s.SLB_CLIENTCD IN (SELECT id FROM ids) THEN 4\n"
        "    WHEN s.SLB_CLIENTCD = 'ZZZZZZ' THEN 8 END AS owner,\n"
        "  CASE WHEN p.bysymbol AND s.SLB_CONTRACT = p.itype AND s.SLB_SYMBOL = p.symbol THEN 1\n"
        "       WHEN p.bysymbol AND s.SLB_CONTRACT = 'All Type' AND s.SLB_SYMBOL = p.symbol THEN 2\n"
        "       WHEN s.SLB_CONTRACT = p.itype AND coalesce(s.SLB_SYMBOL, '') = '' THEN 3\n"
        "       WHEN s.SLB_CONTRACT = 'All Type' AND coalesce(s.SLB_SYMBOL, '') = '' THEN 4\n"
        "       WHEN s.SLB_CONTRACT = 'All Type' THEN 5 END AS kind) v\n"
        "CROSS JOIN LATERAL (SELECT CASE\n"
        "    WHEN v.owner < 8 AND v.kind <= 4 THEN v.owner + v.kind\n"
        "    WHEN v.owner = 8 AND v.kind = 3 THEN 9\n"
        "    WHEN v.owner = 8 AND s.SLB_CONTRACT = 'All Type' THEN 10 END AS step) w\n"
        "WHERE s.SLB_BROKTYPE = 'NN' AND s.SLBFROM <= p.day AND s.SLBTO >= p.day AND coalesce(s.EXCHANGE, 'NFO') = p.exch\n"
        "  AND w.step IS NOT NULL\n"
        "ORDER BY w.step, s.ROWID DESC LIMIT 1"));
    db::Query q(con(), sql, {client, symbol, instrumentType, day, exchange, bySymbol});
    // Without a match out keeps its former content, so it may be read only after true.
    if (!q.next()) return false;
    out = Slab{q.text(0), q.dec(1), q.dec(2), q.dec(3)};
    return true;
}

// What one pricing call covers; an empty symbol stands for all symbols of the type.
struct Group {
    QString symbol, instrumentType;
    int lot = 1;
};

}  // namespace

// An empty exchange is replaced in the caller's variable too; an empty instrument type takes all
// types.
void CalcSetBasedBrokerage(const QString& client, const QString& tradeDate, const QString& strikeFlag,
                           const QString& instrumentType, QString& exchange) {
    if (exchange.isEmpty()) exchange = QStringLiteral("NFO");
    const QDate day = dayOf(tradeDate);
    const QString addend = strikeFlag == QLatin1String("Y") ? QStringLiteral("STRIKEPRICE") : QStringLiteral("0");
    // The client's settings; a missing row fails the first group that finds a slab.
    const ExchangeValues ex = exchangeValues(exchange);
    db::Query st(con(), sqlText(QStringLiteral("SELECT coalesce(FOBROKFLAG, 'C'), coalesce(BROKUPTODEC, 2) FROM {PARTYMST_FIXES} "
                                               "WHERE PAR_CODE = ? AND coalesce(EXCHANGE, 'NFO') = ? LIMIT 1")),
                 {client, exchange});
    // Both the client's row and the exchange parameters must exist. The SQL defaults 'C' and 2
    // fill only null columns of a row that was found.
    const bool hasSettings = st.next() && ex.hasParameters;
    const QString flag = hasSettings ? st.text(0) : QString();
    const int places = hasSettings ? static_cast<int>(st.integer(1)) : 0;
    auto price = [&](const Group& g, const Slab& s) {
        if (!hasSettings)
            throw db::DbError(QStringLiteral("P0002"),
                              QStringLiteral("No client settings of %1 for the exchange %2").arg(client, exchange), QString());
        UpdateSlbBrokerage(tradeDate, client, g.symbol, s.kind, s.percentage, s.minimum, addend, places, g.lot, g.instrumentType,
                           s.floor, exchange, flag);
    };

    // Pass 1, by symbol: the symbols with a slab of the client's own, then every group when the
    // client has a "Unit" slab, then every group when the client has no slab of its own.
    const QString rows = QStringLiteral(
        "FROM {SLBTRNMAST} x JOIN {CONTRACTS} k ON k.CONTNAME = x.SECURITYNAME AND coalesce(k.EXCHANGE, 'NFO') = coalesce(x.EXCHANGE, 'NFO')\n"
        "WHERE x.CLIENTCODE = ? AND x.TRADE_DATE = ? AND %1 AND coalesce(x.EXCHANGE, 'NFO') = ?\n"
        "  AND (coalesce(CAST(? AS varchar), '') = '' OR x.INSTRUMENT_TYPE = ?)")
                             .arg(openStatus(QStringLiteral("x")));
    const QString own = QStringLiteral("SELECT 1 FROM {FOBROKSLAB} s WHERE s.SLB_CLIENTCD = ? AND s.SLBFROM <= ? AND s.SLBTO >= ? "
                                       "AND coalesce(s.EXCHANGE, 'NFO') = ?");
    // A symbol may come from more than one branch. That is harmless to the amounts, because its
    // rows are already marked when the group comes round again. A client with slabs of its own,
    // none of them "Unit" and none for the traded symbol, gets no group here and waits for pass 2.
    const QString pass1 = sqlText(
        QStringLiteral("SELECT * FROM (SELECT DISTINCT x.SYMBOL, x.INSTRUMENT_TYPE, k.LOTSIZE %1\n"
                       "  AND x.SYMBOL IN (SELECT s.SLB_SYMBOL FROM {FOBROKSLAB} s WHERE s.SLB_CLIENTCD = ? AND s.SLBFROM <= ? AND s.SLBTO >= ?\n"
                       "                   AND coalesce(s.EXCHANGE, 'NFO') = ? AND s.SLB_SYMBOL IS NOT NULL)) a\n"
                       "UNION ALL\n"
                       "SELECT * FROM (SELECT DISTINCT x.SYMBOL, x.INSTRUMENT_TYPE, k.LOTSIZE %1\n"
                       "  AND EXISTS (%2 AND s.BROKTYPE = 'Unit')) b\n"
                       "UNION ALL\n"
                       "SELECT * FROM (SELECT DISTINCT x.SYMBOL, x.INSTRUMENT_TYPE, k.LOTSIZE %1\n"
                       "  AND NOT EXISTS (%2)) c")
            .arg(rows, own));
    // The instrument type is bound twice, once for the test for empty and once for the comparison.
    const QVariantList base{client, day, exchange, instrumentType, instrumentType};
    const QVariantList slabArgs{client, day, day, exchange};
    std::vector<Group> groups;
    {
        // Each branch repeats the placeholders of the row filter and then of the slab filter, so
        // the two lists alternate three times in that order.
        db::Query q(con(), pass1, base + slabArgs + base + slabArgs + base + slabArgs);
        // A lot size of 0 or none fails the group's pricing.
        while (q.next()) groups.push_back({q.text(0), q.text(1), static_cast<int>(q.integer(2))});
    }
    for (const Group& g : groups) {
        Slab s;
        // A group without a slab is skipped and its rows stay unmarked, which leaves them to pass
        // 2.
        if (findSlab(client, g.symbol, g.instrumentType, day, exchange, true, s)) price(g, s);
    }

    // Pass 2, by instrument type, for what pass 1 left unpriced: symbol-less slabs, lot size 1.
    std::vector<Group> types;
    {
        // Must run after the loop above, as it picks the types by the marks that loop has set.
        db::Query q(con(), sqlText(QStringLiteral("SELECT DISTINCT x.INSTRUMENT_TYPE %1 AND x.BROKRECAL IS NULL").arg(rows)), base);
        while (q.next()) types.push_back({QString(), q.text(0), 1});
    }
    for (const Group& g : types) {
        Slab s;
        // With bySymbol false the search skips the steps that match a symbol, and the lot size of
        // 1 makes a slab's minimum count per unit for either kind.
        if (findSlab(client, QString(), g.instrumentType, day, exchange, false, s)) price(g, s);
    }
}

}  // namespace brokerage
