#include "trades/import/validation.h"

#include <functional>
#include <vector>

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "trades/import/alt_trade_import.h"
#include "trades/import/reader_steps.h"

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
    bool keysToo = false;  // a column pass that the client keys see before the passes after it
};

// The values every statement binds (trade date, exchange, pro account) and the row sets the
// passes read. The terminal rows are written with IS NULL so that the planner counts them from the
// column statistics: a coalesce() is estimated at a few rows, and the keys are then matched
// against them one key at a time.
QString withClauses(const ImportContext& ctx) {
    const QString branches = ctx.table(QStringLiteral("FOBRANCHFILE"));
    return QStringLiteral(
               "WITH p AS (SELECT CAST(? AS date) AS D, CAST(? AS varchar) AS X, CAST(? AS varchar) AS PRO, CAST(? AS varchar) AS M), "
               "term AS (SELECT f.* FROM %1 f, p WHERE (f.RECORDTYPE IS NULL OR f.RECORDTYPE = '') AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = p.X), "
               "termany AS (SELECT f.* FROM %1 f WHERE f.RECORDTYPE IS NULL OR f.RECORDTYPE = ''), "
               "pref AS (SELECT f.* FROM %1 f, p WHERE f.RECORDTYPE = 'P' AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = p.X "
               "AND coalesce(f.CLIENTID, '') <> '') ")
        .arg(branches);
}
QVariantList withValues(const ImportContext& ctx) { return {ctx.tradeDate, ctx.exchangeCode(), ctx.proAccount.trimmed(), ctx.memberId.trimmed()}; }

// Written with IS NULL so that the planner counts the waiting rows from the column statistics: a
// coalesce() here is estimated at a few rows, and a nested loop over a million staged rows follows.
QString dayWaiting(const ImportContext& ctx) {
    return ctx.freshStage ? QStringLiteral("s.TRADE_DATE = p.D") : QStringLiteral("s.TRADE_DATE = p.D AND (s.IMP_FLAG IS NULL OR s.IMP_FLAG = '')");
}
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

// The passes of the CTCL validation: terminal rows of any exchange; CTCL ids compared by their
// first 12 characters. `ownMember`: the Member ID is the firm's own trading-member code.
std::vector<Pass> ctclPasses(const ImportContext& ctx, const Variants& v, bool ownMember) {
    const QString pro = QStringLiteral("s.ORGCLIENTID = s.TMID");
    const QString withCtcl = QStringLiteral("coalesce(s.TRN_CTCLID, '') <> ''");
    const QString ctcl = QStringLiteral("coalesce(t.CTCLID, '') <> '' AND left(t.CTCLID, 12) = left(s.TRN_CTCLID, 12)");
    const QString user = QStringLiteral(" AND t.BRANCHCODE = s.USERID");
    const QString userNoZeros = QStringLiteral("ltrim(t.BRANCHCODE, '0') = s.USERID");
    const QString prefix = QStringLiteral(" AND coalesce(t.PREFIX, '') <> '' AND t.PREFIX = s.ORGCLIENTID");
    const QString noPrefix = QStringLiteral(" AND coalesce(t.PREFIX, '') = ''");
    const QString noCtcl = QStringLiteral(" AND coalesce(t.CTCLID, '') = ''");
    const QString proValue = QStringLiteral(" AND coalesce(t.PROCLIENT, '') <> ''");
    const QString clientValue = QStringLiteral(" AND coalesce(t.CLIENTID, '') <> ''");
    const QString terms = QStringLiteral("termany t");
    const QString terminals = QStringLiteral("terminal rows of FOBRANCHFILE");
    const QString proWithCtcl = pro + QStringLiteral(" AND ") + withCtcl;
    const QString proClient = QStringLiteral("t.PROCLIENT"), clientId = QStringLiteral("t.CLIENTID");

    std::vector<Pass> list;
    const QString pro1 = QStringLiteral("Updating Pro Client(1)");
    if (v.ctclOnly) {
        list.push_back({pro1, terms, ctcl + proValue, proWithCtcl, proClient, {}, terminals});
        if (ownMember) list.push_back({{}, {}, {}, QStringLiteral("TRUE"), QStringLiteral("p.M"), QStringLiteral("TMID"), {}, true});
    } else {
        list.push_back({pro1, terms, ctcl + user + prefix + proValue, proWithCtcl, proClient, {}, terminals});
        list.push_back({{}, terms, ctcl + user + noPrefix + proValue, proWithCtcl, proClient, {}, terminals});
    }
    list.push_back({{}, terms, userNoZeros + prefix + noCtcl + proValue, pro, proClient, {}, terminals});
    list.push_back({{}, terms, userNoZeros + noCtcl + noPrefix + proValue, pro, proClient, {}, terminals});
    list.push_back({QStringLiteral("Updating Pro Client(2)"), {}, {},
                    pro + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM termany u WHERE ltrim(u.BRANCHCODE, '0') = s.USERID "
                                         "AND coalesce(u.PROCLIENT, '') <> '') AND coalesce(p.PRO, '') <> ''"),
                    QStringLiteral("p.PRO"), {}, {}});
    const QString clients1 = QStringLiteral("Updating Clients (1)");
    if (v.ctclOnly) {
        list.push_back({clients1, terms, ctcl + clientValue, withCtcl, clientId, {}, terminals});
    } else {
        list.push_back({clients1, terms, ctcl + user + prefix + clientValue, withCtcl, clientId, {}, terminals});
        list.push_back({QStringLiteral("Updating Clients (2)"), terms, QStringLiteral("t.BRANCHCODE = s.USERID") + prefix + noCtcl + clientValue,
                        QStringLiteral("TRUE"), clientId, {}, terminals});
    }
    list.push_back({{}, terms, ctcl + user + noPrefix + clientValue, withCtcl, clientId, {}, terminals});
    list.push_back({{}, terms, QStringLiteral("t.BRANCHCODE = s.USERID") + noCtcl + noPrefix + clientValue, QStringLiteral("TRUE"), clientId, {},
                    terminals});
    // The import basis, for trades whose user id no terminal row gives a client id.
    const QString noTerminalClient =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM termany u WHERE u.BRANCHCODE = s.USERID AND coalesce(u.CLIENTID, '') <> '')");
    const QString parties = ctx.table(QStringLiteral("PARTYMST")) + QStringLiteral(" t");
    if (ctx.basis == ImportBasis::ActualCode)
        list.push_back({{}, parties, QStringLiteral("t.PAR_CODE = s.ORGCLIENTID"), noTerminalClient, QStringLiteral("t.PAR_CODE"), {},
                        QStringLiteral("clients with that code")});
    else
        list.push_back({{}, parties, QStringLiteral("t.SHORTNM = s.ORGCLIENTID"), noTerminalClient, QStringLiteral("t.PAR_CODE"), {},
                        QStringLiteral("clients with that short name")});
    if (v.ctclUserIdFromCtcl)
        list.push_back({{},
                        QStringLiteral("(SELECT DISTINCT left(CTCLID, 12) AS CTCL12, BRANCHCODE FROM %1 WHERE coalesce(CTCLID, '') <> '') t")
                            .arg(ctx.table(QStringLiteral("FOBRANCHFILE"))),
                        QStringLiteral("t.CTCL12 = left(s.TRN_CTCLID, 12)"), withCtcl, QStringLiteral("t.BRANCHCODE"), QStringLiteral("USERID"),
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

QString mappingMatch(const QString& keys, const QString& userId, const QString& ctclId, const QString& orgClientId, const QString& tmId) {
    // Column by column, null apart from empty, in equalities a hash join can use.
    QStringList out;
    const std::pair<const char*, QString> columns[] = {{"K_USERID", userId}, {"K_CTCLID", ctclId}, {"K_ORGCLIENTID", orgClientId}, {"K_TMID", tmId}};
    for (const auto& [key, row] : columns) {
        const QString k = keys + QLatin1Char('.') + QLatin1String(key);
        const QString r = QStringLiteral("CAST(%1 AS text)").arg(row);
        out << QStringLiteral("coalesce(%1, '') = coalesce(%2, '') AND (%1 IS NULL) = (%2 IS NULL)").arg(k, r);
    }
    return out.join(QStringLiteral(" AND "));
}
QString mappingMatch(const QString& keys, const QString& alias) {
    return mappingMatch(keys, alias + QStringLiteral(".USERID"), alias + QStringLiteral(".TRN_CTCLID"), alias + QStringLiteral(".ORGCLIENTID"),
                        alias + QStringLiteral(".TMID"));
}

namespace {

QString fromOf(const Pass& pass) { return pass.lookup.isEmpty() ? QStringLiteral("p") : QStringLiteral("p, ") + pass.lookup; }
QString matchOf(const Pass& pass) { return pass.match.isEmpty() ? QString() : QStringLiteral(" AND ") + pass.match; }

// The client keys of the query `keys` mapped by the passes of `list` (mapClientIds).
QString mapKeys(ImportContext& ctx, const std::vector<Pass>& list, const QString& keys, const QVariantList& keyValues) {
    const QString table = QStringLiteral("pg_temp.CLIENT_KEYS");
    db::execute(ctx.db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    // The key as read (K_...) beside the columns the passes see, which a pass may change.
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE CLIENT_KEYS (K_USERID text, K_CTCLID text, K_ORGCLIENTID text, K_TMID text, USERID text, "
                                       "TRN_CTCLID text, ORGCLIENTID text, TMID text, CLIENTCODE text)"));
    {
        // A day's lines hold few keys: gathered in a hash table, not by sorting the lines on disk.
        const db::LocalSettings hashed(ctx.db, kKeysGathered);
        db::execute(ctx.db, QStringLiteral("INSERT INTO %1 SELECT k.*, k.*, NULL FROM (SELECT DISTINCT CAST(USERID AS text), CAST(TRN_CTCLID AS text), "
                                           "CAST(ORGCLIENTID AS text), CAST(TMID AS text) FROM (%2) r) k (USERID, TRN_CTCLID, ORGCLIENTID, TMID)")
                                .arg(table, keys),
                    keyValues);
    }
    db::execute(ctx.db, QStringLiteral("ANALYZE %1").arg(table));
    const QString unmapped = QStringLiteral("(s.CLIENTCODE IS NULL OR s.CLIENTCODE = '')");
    auto refuseFrom = [&](size_t first) {
        for (size_t i = first; i < list.size(); ++i)
            if (list[i].column.isEmpty()) refuseAmbiguousLookup(ctx, list[i], table, unmapped);
    };
    refuseFrom(0);
    for (size_t i = 0; i < list.size(); ++i) {
        const Pass& pass = list[i];
        if (!pass.column.isEmpty() && !pass.keysToo) continue;
        if (!pass.caption.isEmpty()) ctx.setStatus(pass.caption);
        const QString column = pass.column.isEmpty() ? QStringLiteral("CLIENTCODE") : pass.column;
        db::execute(ctx.db, withClauses(ctx) + QStringLiteral("UPDATE %1 s SET %2 = %3 FROM %4 WHERE %5 AND %6%7")
                                                   .arg(table, column, pass.value, fromOf(pass), unmapped, pass.eligible, matchOf(pass)),
                    withValues(ctx));
        // The passes after it see the keys as it left them.
        if (pass.keysToo) refuseFrom(i + 1);
    }
    // Counted again as mapped: the rows then join their keys by hashing, not key by key.
    db::execute(ctx.db, QStringLiteral("ANALYZE %1").arg(table));
    return table;
}

}  // namespace

namespace {

// The passes of the CTCL validation of the context's run: the Member ID is the firm's own
// trading-member code (PARA.OWNTMCODE) or not.
std::vector<Pass> ctclPassesOfRun(const ImportContext& ctx) {
    const QString own = db::scalar(ctx.db, QStringLiteral("SELECT trim(OWNTMCODE) FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO' LIMIT 1")
                                               .arg(ctx.table(QStringLiteral("PARA"))))
                            .toString();
    return ctclPasses(ctx, variantsOf(ctx.companyName, ctx.companyPrefix), !own.isEmpty() && own == ctx.memberId.trimmed());
}

}  // namespace

QString mapClientIds(ImportContext& ctx, const QString& keys, const QVariantList& keyValues, bool ctcl) {
    return mapKeys(ctx, ctcl ? ctclPassesOfRun(ctx) : passes(ctx, variantsOf(ctx.companyName, ctx.companyPrefix)), keys, keyValues);
}

void requireBrokerageEngine(bool brokerage) {
    if (brokerage && !kit::hasOpener(kImportBrokerage))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("The brokerage engine is not available: untick \"Calculate Brokerage\"."));
}

namespace {

void removeModifiedFromStaging(const ImportContext& ctx, const QString& stage, const Variants& v) {
    if (stagingMayHoldModified(ctx))
        db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE TRADESTATUS = '11' AND %2 IN (SELECT %2 FROM %1 WHERE TRADESTATUS = '12')")
                                .arg(stage, tradeKeyText(v)));
    if (v.latestVersion)
        db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE ctid IN (SELECT id FROM (SELECT ctid AS id, TRADE_TIME, "
                                           "max(TRADE_TIME) OVER (PARTITION BY TRADENO, ORDERNO) AS LATEST FROM %1) x "
                                           "WHERE TRADE_TIME <> LATEST)")
                                .arg(stage));
}

// The exchange's contracts expiring after the trade date without a lot size (anyExchange: of
// every exchange).
QStringList contractsWithoutLotSize(const ImportContext& ctx, bool anyExchange = false) {
    db::Query q(ctx.db, QStringLiteral("SELECT CONTNAME FROM %1 WHERE (? OR coalesce(nullif(EXCHANGE, ''), 'NFO') = ?) AND EXPIRYDATE > ? "
                                       "AND coalesce(LOTSIZE, 0) = 0 ORDER BY CONTNAME LIMIT 11")
                            .arg(ctx.table(QStringLiteral("CONTRACTS"))),
                {anyExchange, ctx.exchangeCode(), ctx.tradeDate});
    QStringList names;
    while (q.next()) names << q.text(0);
    return names;
}

}  // namespace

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

bool ctclTransfers(const ImportContext& ctx) {
    // The company row's flag, whatever the exchange; none is not "Y".
    return db::scalar(ctx.db, QStringLiteral("SELECT trim(TRFMAIN) FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO' LIMIT 1")
                                  .arg(ctx.table(QStringLiteral("PARA"))))
               .toString() == QLatin1String("Y");
}

namespace {

// The books whose superseded legs the validation removes.
QStringList slbBooks(const ImportContext& ctx) {
    QStringList books{QStringLiteral("SLBTRNMAST")};
    if (db::tableExists(ctx.db, ctx.owner, QStringLiteral("SLBCTRNMAST"))) books << QStringLiteral("SLBCTRNMAST");
    return books;
}

}  // namespace

namespace {

// The passes of `list` over the day's waiting rows of the staging table: every lookup that would
// find two rows refused first; then `removal`; the client codes of the waiting unmapped rows from
// their keys' mapping, in one statement; the column passes last.
void runPasses(ImportContext& ctx, const QString& stage, const std::vector<Pass>& list, const std::function<void()>& removal) {
    common::lockDay(ctx.db, ctx.owner, ctx.exchangeCode(), ctx.tradeDate);
    // Every pass maps the distinct client keys of the waiting unmapped rows once; the rows then
    // take their key's code in one statement.
    const QString waiting = QStringLiteral("SELECT s.USERID, s.TRN_CTCLID, s.ORGCLIENTID, s.TMID FROM %1 s, (SELECT CAST(? AS date) AS D) p "
                                           "WHERE %2%3")
                                .arg(stage, dayWaiting(ctx), kUnmapped);
    // Rows staged with their keys' codes by these same passes: a key they left unmapped maps to
    // nothing again, and the refusals were tested over every key of the day when they were staged.
    QString keys;
    if (ctx.freshStage && ctx.stagedMapped) {
        for (const Pass& pass : list)
            if (!pass.caption.isEmpty() && (pass.column.isEmpty() || pass.keysToo)) ctx.setStatus(pass.caption);
    } else {
        keys = mapKeys(ctx, list, waiting, {ctx.tradeDate});
    }
    ctx.stagedMapped = false;
    // The column passes rewrite the day's waiting rows, mapped or not.
    for (const Pass& pass : list)
        if (!pass.column.isEmpty())
            refuseAmbiguousLookup(ctx, pass, QStringLiteral("(SELECT DISTINCT s.USERID, s.TRN_CTCLID, s.ORGCLIENTID, s.TMID FROM %1 s, p WHERE %2)")
                                                 .arg(stage, dayWaiting(ctx)),
                                  QStringLiteral("TRUE"));

    db::execute(ctx.db, QStringLiteral("ANALYZE %1").arg(stage));
    if (removal) removal();
    if (!keys.isEmpty()) {
        if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE CLIENTCODE IS NOT NULL").arg(keys)))
            db::execute(ctx.db, withClauses(ctx) + QStringLiteral("UPDATE %1 s SET CLIENTCODE = k.CLIENTCODE FROM p, %2 k WHERE %3%4 "
                                                                  "AND k.CLIENTCODE IS NOT NULL AND %5")
                                                       .arg(stage, keys, dayWaiting(ctx), kUnmapped, mappingMatch(QStringLiteral("k"), QStringLiteral("s"))),
                        withValues(ctx));
        db::execute(ctx.db, QStringLiteral("DROP TABLE %1").arg(keys));
    }
    for (const Pass& pass : list) {
        if (pass.column.isEmpty()) continue;
        db::execute(ctx.db, withClauses(ctx) + QStringLiteral("UPDATE %1 s SET %2 = %3 FROM %4 WHERE %5 AND %6%7")
                                                   .arg(stage, pass.column, pass.value, fromOf(pass), dayWaiting(ctx), pass.eligible, matchOf(pass)),
                    withValues(ctx));
    }
}

// "Transferring to Main": the waiting rows into the trade books ("User ID Wise Transfer": the
// derivatives books), unless one lacks its client code (or, memberIdToo, its member id).
void transferWaiting(ImportContext& ctx, const QString& stagingTable, bool memberIdToo, ValidateOutcome& out) {
    ctx.setStatus(QStringLiteral("Transferring to Main"));
    const QStringList blank = blankCodeIds(ctx, stagingTable, memberIdToo);
    if (!blank.isEmpty()) {
        out.blankCodes = true;
        ctx.note(QStringLiteral("Validate"), QStringLiteral("%1 Exist! Transfer is Cancelled\nClient ids: %2")
                                                 .arg(memberIdToo ? QStringLiteral("Blank Client Code Or Member ID") : QStringLiteral("Blank Client Code"),
                                                      firstOf(blank)));
        return;
    }
    out.transfer = ctx.userIdWise ? TransferFoTrades(ctx, stagingTable) : TransferSlbTrades(ctx, stagingTable);
    out.transferred = true;
}

}  // namespace

ValidateOutcome DoValidate(ImportContext& ctx, const QString& stagingTable, bool allowTransfer) {
    ValidateOutcome out;
    const QString stage = ctx.table(stagingTable);
    const Variants v = variantsOf(ctx.companyName, ctx.companyPrefix);
    runPasses(ctx, stage, passes(ctx, v), [&] {
        if (v.noRemoval) return;
        removeModifiedFromStaging(ctx, stage, v);
        removeSupersededLegs(ctx, slbBooks(ctx));
    });

    // Trades are booked only once their contracts have lot sizes: without them the trades stay
    // staged and waiting, whichever way the question is answered. The question comes with any
    // contract of the exchange left without one (the entry lists them all); the day waits only for
    // the contracts its own trades trade, so a contract nobody trades holds back no day. The
    // lot-size entry writes through the run's transaction.
    if (!contractsWithoutLotSize(ctx).isEmpty()) {
        const bool entered =
            ctx.ask(QStringLiteral("Confirm"), QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?"),
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
            kit::hasOpener(kLotSizeEntry) &&
            kit::openByName(kLotSizeEntry, ctx.parent, {{"tradeDate", ctx.tradeDate}, {"exchange", ctx.exchangeCode()}}).toBool();
        const QStringList still = entered ? QStringList() : waitingContractsWithoutLotSize(ctx, stagingTable);
        if (!still.isEmpty()) {
            out.lotSizesMissing = true;
            ctx.note(QStringLiteral("Validate"),
                     QStringLiteral("Lot Size not Defined for the Contracts %1. The trades were not transferred: they wait in %2 for "
                                    "\"Reverse Sauda Generate\" once the lot sizes are entered.")
                         .arg(firstOf(still), stagingTable.toUpper()),
                     true);
            if (allowTransfer) settleStagedMarks(ctx, stagingTable);
            return out;
        }
    }

    if (allowTransfer && transferAtOnce(ctx)) transferWaiting(ctx, stagingTable, true, out);
    if (allowTransfer) settleStagedMarks(ctx, stagingTable);
    return out;
}

ValidateOutcome DoValidate_ConnectTONse(ImportContext& ctx, const QString& stagingTable, bool allowTransfer, bool brokerage) {
    requireBrokerageEngine(brokerage);
    ValidateOutcome out;
    const QString stage = ctx.table(stagingTable);
    // The superseded first versions go without installation variants.
    const Variants plain;
    runPasses(ctx, stage, ctclPassesOfRun(ctx), [&] {
        removeModifiedFromStaging(ctx, stage, plain);
        removeSupersededLegs(ctx, {QStringLiteral("SLBTRNMAST")}, &plain);
    });

    if (brokerage) {
        // The engine prices the rows that read as waiting.
        settleStagedMarks(ctx, stagingTable);
        bool price = true;
        if (!contractsWithoutLotSize(ctx, true).isEmpty()) {
            price = ctx.ask(QStringLiteral("Confirm"), QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?"),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
            if (price) {
                price = kit::hasOpener(kLotSizeEntry) &&
                        kit::openByName(kLotSizeEntry, ctx.parent, {{"tradeDate", ctx.tradeDate}, {"exchange", ctx.exchangeCode()}}).toBool();
                out.lotSizesMissing = !price;
                if (!price)
                    ctx.note(QStringLiteral("Validate"), QStringLiteral("Lot Size not Defined for the Contracts %1. The brokerage was not calculated.")
                                                             .arg(firstOf(contractsWithoutLotSize(ctx, true))));
            }
        }
        if (price) {
            ctx.setStatus(QStringLiteral("Calculating Brokerage"));
            const int clients = kit::openByName(kImportBrokerage, ctx.parent,
                                                {{QStringLiteral("table"), stagingTable}, {QStringLiteral("tradeDate"), ctx.tradeDate},
                                                 {QStringLiteral("exchange"), QStringLiteral("NFO")}})
                                    .toInt();
            if (ctx.imported) ctx.imported(clients);
            out.priced = true;
        }
    }

    if (!allowTransfer) return out;
    if (ctclTransfers(ctx)) transferWaiting(ctx, stagingTable, false, out);
    settleStagedMarks(ctx, stagingTable);
    return out;
}

}  // namespace trades
