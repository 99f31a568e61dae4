#include "trades/import/validation.h"

#include <vector>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

namespace trades {

namespace {

// One mapping pass: the staged rows it may set (`eligible`, over s), the lookup it reads (`lookup`
// aliased t, joined by `match`) and the value it writes. A pass without lookup writes `value`.
struct Pass {
    QString caption;
    QString lookup;
    QString match;
    QString eligible;
    QString value;
    QString column;     // the column set; empty: CLIENTCODE
    QString ambiguity;  // what two rows of the lookup are, for the refusal
};

// The values every statement binds (trade date, exchange, pro account) and the row sets the
// passes read.
QString withClauses(const ImportContext& ctx) {
    const QString branches = ctx.table(QStringLiteral("FOBRANCHFILE"));
    return QStringLiteral(
               "WITH p AS (SELECT CAST(? AS date) AS D, CAST(? AS varchar) AS X, CAST(? AS varchar) AS PRO), "
               "term AS (SELECT f.* FROM %1 f, p WHERE coalesce(f.RECORDTYPE, '') = '' AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = p.X), "
               "termany AS (SELECT f.* FROM %1 f WHERE coalesce(f.RECORDTYPE, '') = ''), "
               "pref AS (SELECT f.* FROM %1 f, p WHERE f.RECORDTYPE = 'P' AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = p.X "
               "AND coalesce(f.CLIENTID, '') <> '') ")
        .arg(branches);
}
QVariantList withValues(const ImportContext& ctx) { return {ctx.tradeDate, ctx.exchangeCode(), ctx.proAccount.trimmed()}; }

// Written with IS NULL so that the planner counts the waiting rows from the column statistics: a
// coalesce() here is estimated at a few rows, and a nested loop over a million staged rows follows.
const QString kDayWaiting = QStringLiteral("s.TRADE_DATE = p.D AND (s.IMP_FLAG IS NULL OR s.IMP_FLAG = '')");
const QString kUnmapped = QStringLiteral(" AND (s.CLIENTCODE IS NULL OR s.CLIENTCODE = '')");

std::vector<Pass> passes(const ImportContext& ctx, const Variants& v) {
    const QString pro = QStringLiteral("s.ORGCLIENTID = s.TMID");
    const QString withCtcl = QStringLiteral("coalesce(s.TRN_CTCLID, '') <> ''");
    const QString sameCtcl = QStringLiteral("left(t.CTCLID, 12) = left(s.TRN_CTCLID, 12)");
    const QString proTerminal = v.proByCtclAlone
                                    ? QStringLiteral("EXISTS (SELECT 1 FROM term u WHERE coalesce(u.PROCLIENT, '') <> '')")
                                    : QStringLiteral("EXISTS (SELECT 1 FROM term u WHERE ltrim(u.BRANCHCODE, '0') = s.USERID "
                                                     "AND coalesce(u.PROCLIENT, '') <> '')");
    const QString clientTerminal = QStringLiteral("EXISTS (SELECT 1 FROM term u WHERE u.BRANCHCODE = s.USERID AND coalesce(u.CLIENTID, '') <> '')");
    const QString proValue = QStringLiteral(" AND coalesce(t.PROCLIENT, '') <> ''");
    const QString clientValue = QStringLiteral(" AND coalesce(t.CLIENTID, '') <> ''");
    const QString proUser = QStringLiteral("ltrim(t.BRANCHCODE, '0') = s.USERID AND ");
    const QString user = QStringLiteral("t.BRANCHCODE = s.USERID AND ");
    const QString terminals = QStringLiteral("terminal rows of FOBRANCHFILE");
    const QString parties = ctx.table(QStringLiteral("PARTYMST")) + QStringLiteral(" t");

    std::vector<Pass> list;
    list.push_back({QStringLiteral("Updating Pro Client  with CTCLID (1)"), QStringLiteral("term t"),
                    (v.proByCtclAlone ? QString() : proUser) + QStringLiteral("coalesce(t.CTCLID, '') <> '' AND ") + sameCtcl + proValue,
                    pro + QStringLiteral(" AND ") + withCtcl + QStringLiteral(" AND ") + proTerminal, QStringLiteral("t.PROCLIENT"), {}, terminals});
    list.push_back({QStringLiteral("Updating Pro Client Without CTCLID(1)"), QStringLiteral("term t"),
                    proUser + QStringLiteral("coalesce(t.CTCLID, '') = ''") + proValue, pro + QStringLiteral(" AND ") + proTerminal,
                    QStringLiteral("t.PROCLIENT"), {}, terminals});
    list.push_back({QStringLiteral("Updating Pro Client(2)"), {}, {},
                    pro + QStringLiteral(" AND NOT ") + proTerminal + QStringLiteral(" AND coalesce(p.PRO, '') <> ''"), QStringLiteral("p.PRO"), {}, {}});
    if (v.clientByCtclAlone)
        list.push_back({QStringLiteral("Updating Clients  (1)"), QStringLiteral("termany t"),
                        QStringLiteral("coalesce(t.CTCLID, '') <> '' AND ") + sameCtcl + clientValue, withCtcl, QStringLiteral("t.CLIENTID"), {},
                        terminals});
    else
        list.push_back({QStringLiteral("Updating Clients  (1)"), QStringLiteral("term t"),
                        user + sameCtcl + QStringLiteral(" AND coalesce(t.PREFIX, '') <> '' AND t.PREFIX = s.ORGCLIENTID") + clientValue,
                        withCtcl + QStringLiteral(" AND ") + clientTerminal, QStringLiteral("t.CLIENTID"), {}, terminals});
    list.push_back({{}, QStringLiteral("term t"), user + QStringLiteral("t.PREFIX = s.ORGCLIENTID AND coalesce(t.CTCLID, '') = ''") + clientValue,
                    withCtcl + QStringLiteral(" AND ") + clientTerminal, QStringLiteral("t.CLIENTID"), {}, terminals});
    list.push_back({{}, QStringLiteral("term t"), user + sameCtcl + QStringLiteral(" AND coalesce(t.PREFIX, '') = ''") + clientValue,
                    withCtcl + QStringLiteral(" AND ") + clientTerminal, QStringLiteral("t.CLIENTID"), {}, terminals});
    list.push_back({QStringLiteral("Updating Clients  (2)"), QStringLiteral("term t"),
                    user + QStringLiteral("coalesce(t.CTCLID, '') = '' AND coalesce(t.PREFIX, '') = ''") + clientValue, clientTerminal,
                    QStringLiteral("t.CLIENTID"), {}, terminals});
    list.push_back({QStringLiteral("Updating Clients(Prefix)"), QStringLiteral("pref t"), QStringLiteral("starts_with(s.ORGCLIENTID, t.BRANCHCODE)"),
                    QStringLiteral("TRUE"), QStringLiteral("t.CLIENTID"), {}, QStringLiteral("prefix rows (P) of FOBRANCHFILE")});
    list.push_back({{}, parties, QStringLiteral("t.ITAXNO = s.ORGCLIENTID"), QStringLiteral("NOT ") + clientTerminal, QStringLiteral("t.PAR_CODE"), {},
                    QStringLiteral("clients with that PAN")});
    if (ctx.basis == ImportBasis::ActualCode)
        list.push_back({{}, parties, QStringLiteral("t.PAR_CODE = s.ORGCLIENTID"), QStringLiteral("NOT ") + clientTerminal,
                        QStringLiteral("t.PAR_CODE"), {}, QStringLiteral("clients with that code")});
    else
        list.push_back({{}, parties, QStringLiteral("t.SHORTNM = s.ORGCLIENTID"), QStringLiteral("NOT ") + clientTerminal,
                        QStringLiteral("t.PAR_CODE"), {}, QStringLiteral("clients with that short name")});
    if (v.userIdFromCtcl)
        list.push_back({{}, ctx.table(QStringLiteral("FOBRANCHFILE")) + QStringLiteral(" t"),
                        QStringLiteral("coalesce(t.CTCLID, '') <> '' AND ") + sameCtcl + QStringLiteral(" AND s.USERID IS DISTINCT FROM t.BRANCHCODE"),
                        QStringLiteral("TRUE"), QStringLiteral("t.BRANCHCODE"), QStringLiteral("USERID"),
                        QStringLiteral("rows of FOBRANCHFILE with that CTCL id")});
    return list;
}

// Refuses before any change when a pass's lookup finds two rows for one staged trade. `keys` holds
// the distinct (USERID, TRN_CTCLID, ORGCLIENTID, TMID) of the rows the pass may set.
void refuseAmbiguousLookup(const ImportContext& ctx, const Pass& pass, const QString& keys, const QString& where) {
    if (pass.lookup.isEmpty()) return;
    const QString sql = withClauses(ctx) +
                        QStringLiteral("SELECT s.USERID, s.TRN_CTCLID, s.ORGCLIENTID FROM %1 s CROSS JOIN p JOIN %2 ON %3 WHERE %4 AND %5 "
                                       "GROUP BY s.USERID, s.TRN_CTCLID, s.ORGCLIENTID, s.TMID HAVING count(*) > 1 ORDER BY 3, 1 LIMIT 6")
                            .arg(keys, pass.lookup, pass.match, where, pass.eligible);
    db::Query q(ctx.db, sql, withValues(ctx));
    QStringList trades;
    while (q.next()) trades << QStringLiteral("client id %1 (user id %2, CTCL id %3)").arg(q.text(2), q.text(0), q.text(1));
    if (trades.isEmpty()) return;
    throw common::Refusal(QStringLiteral("Validate"),
                          QStringLiteral("Two or more %1 match the staged trades of %2. Correct them and import again; "
                                         "nothing was changed.")
                              .arg(pass.ambiguity, firstOf(trades, 5)),
                          ui::Icon::Warning);
}

}  // namespace

QString mappingKey(const QString& userId, const QString& ctclId, const QString& orgClientId, const QString& tmId) {
    return QStringLiteral("CAST(ROW(CAST(%1 AS text), CAST(%2 AS text), CAST(%3 AS text), CAST(%4 AS text)) AS text)").arg(userId, ctclId, orgClientId, tmId);
}
QString mappingKey(const QString& alias) {
    return mappingKey(alias + QStringLiteral(".USERID"), alias + QStringLiteral(".TRN_CTCLID"), alias + QStringLiteral(".ORGCLIENTID"),
                      alias + QStringLiteral(".TMID"));
}

QString mapClientIds(ImportContext& ctx, const QString& keys, const QVariantList& keyValues) {
    const Variants v = variantsOf(ctx.companyName, ctx.companyPrefix);
    const std::vector<Pass> list = passes(ctx, v);
    const QString table = QStringLiteral("pg_temp.CLIENT_KEYS");
    db::execute(ctx.db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE CLIENT_KEYS (MAPKEY text, USERID text, TRN_CTCLID text, ORGCLIENTID text, TMID text, "
                                       "CLIENTCODE text)"));
    db::execute(ctx.db, QStringLiteral("INSERT INTO %1 SELECT %2, k.*, NULL FROM (SELECT DISTINCT CAST(USERID AS text), CAST(TRN_CTCLID AS text), "
                                       "CAST(ORGCLIENTID AS text), CAST(TMID AS text) FROM (%3) r) k (USERID, TRN_CTCLID, ORGCLIENTID, TMID)")
                            .arg(table, mappingKey(QStringLiteral("k")), keys),
                keyValues);
    db::execute(ctx.db, QStringLiteral("ANALYZE %1").arg(table));
    const QString unmapped = QStringLiteral("(s.CLIENTCODE IS NULL OR s.CLIENTCODE = '')");
    for (const Pass& pass : list)
        if (pass.column.isEmpty()) refuseAmbiguousLookup(ctx, pass, table, unmapped);
    for (const Pass& pass : list) {
        if (!pass.column.isEmpty()) continue;
        if (!pass.caption.isEmpty()) ctx.setStatus(pass.caption);
        const QString from = pass.lookup.isEmpty() ? QStringLiteral("p") : QStringLiteral("p, ") + pass.lookup;
        const QString match = pass.match.isEmpty() ? QString() : QStringLiteral(" AND ") + pass.match;
        db::execute(ctx.db, withClauses(ctx) + QStringLiteral("UPDATE %1 s SET CLIENTCODE = %2 FROM %3 WHERE %4 AND %5%6")
                                                   .arg(table, pass.value, from, unmapped, pass.eligible, match),
                    withValues(ctx));
    }
    return table;
}

namespace {

void removeModifiedFromStaging(const ImportContext& ctx, const QString& stage, const Variants& v) {
    db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE TRADESTATUS = '11' AND %2 IN (SELECT %2 FROM %1 WHERE TRADESTATUS = '12')")
                            .arg(stage, tradeKeyText(v)));
    if (v.latestVersion)
        db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE ctid IN (SELECT id FROM (SELECT ctid AS id, TRADE_TIME, "
                                           "max(TRADE_TIME) OVER (PARTITION BY TRADENO, ORDERNO) AS LATEST FROM %1) x "
                                           "WHERE TRADE_TIME <> LATEST)")
                                .arg(stage));
}

QStringList contractsWithoutLotSize(const ImportContext& ctx) {
    db::Query q(ctx.db, QStringLiteral("SELECT CONTNAME FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? AND EXPIRYDATE > ? "
                                       "AND coalesce(LOTSIZE, 0) = 0 ORDER BY CONTNAME LIMIT 11")
                            .arg(ctx.table(QStringLiteral("CONTRACTS"))),
                {ctx.exchangeCode(), ctx.tradeDate});
    QStringList names;
    while (q.next()) names << q.text(0);
    return names;
}

bool transferAtOnce(const ImportContext& ctx) {
    const QString x = ctx.exchangeCode();
    const QString table = ctx.table(x == QLatin1String("NFO") ? QStringLiteral("PARA") : QStringLiteral("PARA_FIXES"));
    // An exchange without a parameter row does not transfer at once. An empty flag is read as
    // Parameters shows it ("Direct Transfer To MAIN": "Y"), so what the operator sees is what runs.
    return db::scalar(ctx.db, QStringLiteral("SELECT coalesce(nullif(trim(TRFMAIN), ''), 'Y') FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
                                  .arg(table),
                      {x})
               .toString() == QLatin1String("Y");
}

// The books whose superseded legs the validation removes.
QStringList slbBooks(const ImportContext& ctx) {
    QStringList books{QStringLiteral("SLBTRNMAST")};
    if (db::tableExists(ctx.db, ctx.owner, QStringLiteral("SLBCTRNMAST"))) books << QStringLiteral("SLBCTRNMAST");
    return books;
}

}  // namespace

ValidateOutcome DoValidate(ImportContext& ctx, const QString& stagingTable, bool allowTransfer) {
    ValidateOutcome out;
    const QString stage = ctx.table(stagingTable);
    const Variants v = variantsOf(ctx.companyName, ctx.companyPrefix);
    const std::vector<Pass> list = passes(ctx, v);
    common::lockDay(ctx.db, ctx.owner, ctx.exchangeCode(), ctx.tradeDate);
    // Every pass maps the distinct client keys of the waiting unmapped rows once; the rows then
    // take their key's code in one statement.
    const QString waiting = QStringLiteral("SELECT s.USERID, s.TRN_CTCLID, s.ORGCLIENTID, s.TMID FROM %1 s, (SELECT CAST(? AS date) AS D) p "
                                           "WHERE %2%3")
                                .arg(stage, kDayWaiting, kUnmapped);
    const QString keys = mapClientIds(ctx, waiting, {ctx.tradeDate});
    // The user id pass rewrites the day's waiting rows, mapped or not.
    for (const Pass& pass : list)
        if (!pass.column.isEmpty())
            refuseAmbiguousLookup(ctx, pass, QStringLiteral("(SELECT DISTINCT s.USERID, s.TRN_CTCLID, s.ORGCLIENTID, s.TMID FROM %1 s, p WHERE %2)")
                                                 .arg(stage, kDayWaiting),
                                  QStringLiteral("TRUE"));

    db::execute(ctx.db, QStringLiteral("ANALYZE %1").arg(stage));
    if (!v.noRemoval) {
        removeModifiedFromStaging(ctx, stage, v);
        removeSupersededLegs(ctx, slbBooks(ctx));
    }
    if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE CLIENTCODE IS NOT NULL").arg(keys)))
        db::execute(ctx.db, withClauses(ctx) + QStringLiteral("UPDATE %1 s SET CLIENTCODE = k.CLIENTCODE FROM p, %2 k WHERE %3%4 "
                                                              "AND k.CLIENTCODE IS NOT NULL AND k.MAPKEY = %5")
                                                   .arg(stage, keys, kDayWaiting, kUnmapped, mappingKey(QStringLiteral("s"))),
                    withValues(ctx));
    db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(keys));
    for (const Pass& pass : list) {
        if (pass.column.isEmpty()) continue;
        db::execute(ctx.db, withClauses(ctx) + QStringLiteral("UPDATE %1 s SET %2 = %3 FROM p, %4 WHERE %5 AND %6 AND %7")
                                                   .arg(stage, pass.column, pass.value, pass.lookup, kDayWaiting, pass.eligible, pass.match),
                    withValues(ctx));
    }

    const QStringList noLotSize = contractsWithoutLotSize(ctx);
    if (!noLotSize.isEmpty() &&
        ctx.ask(QStringLiteral("Confirm"), QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?"),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        const bool goOn = kit::hasOpener(kLotSizeEntry) &&
                          kit::openByName(kLotSizeEntry, ctx.parent, {{"tradeDate", ctx.tradeDate}, {"exchange", ctx.exchangeCode()}}).toBool();
        if (!goOn) {
            out.lotSizesMissing = true;
            ctx.note(QStringLiteral("Validate"), QStringLiteral("Lot Size not Defined for the Contracts %1. The trades were not transferred.")
                                                     .arg(firstOf(contractsWithoutLotSize(ctx))));
            return out;
        }
    }

    if (!allowTransfer || !transferAtOnce(ctx)) return out;
    ctx.setStatus(QStringLiteral("Transferring to Main"));
    const QStringList blank = blankCodeIds(ctx, stagingTable);
    if (!blank.isEmpty()) {
        out.blankCodes = true;
        ctx.note(QStringLiteral("Validate"), QStringLiteral("Blank Client Code Or Member ID Exist! Transfer is Cancelled\nClient ids: %1").arg(firstOf(blank)));
        return out;
    }
    out.transfer = ctx.userIdWise ? TransferFoTrades(ctx, stagingTable) : TransferSlbTrades(ctx, stagingTable);
    out.transferred = true;
    return out;
}

}  // namespace trades
