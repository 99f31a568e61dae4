/*
 * Sets the brokerage of four segments against the amounts of the clients' payment plans. grouped()
 * sums the bills of a segment in the database that holds them, plans() loads the factors from
 * PMT_PLAN, and planBrokerage() joins the two in memory by plan code, since no one statement
 * reaches all the databases. Optional amounts run through the whole calculation: an empty factor
 * is not a zero, and it carries on into the total and the shortfall.
 */
#include "trades/brokerage/plan_brokerage.h"

#include <array>
#include <map>
#include <tuple>

#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace brokerage {

namespace {

const common::Session& ses() { return common::session(); }

// The values index the arrays of factors, grouped rows and weighted sums, so they must stay 0 to 3
// without a gap. The order of segments() is free, because its entries are placed by their column.
enum Column { Capital, Fo, Currency, Commodity };

// Where a segment's bills and clients live, and the bill columns it reads.
struct Segment {
    Column column;
    QString link;  // empty: the session's database
    const char* bills;
    const char* client;
    const char* date;
    const char* brokerage;
    const char* clients;
};
// Names here go into the SQL as text, so they must stay constants of the program. Capital-market
// bills differ in their client, date and brokerage columns, and the currency database keeps its
// clients in a table of another name.
const std::array<Segment, 4>& segments() {
    static const std::array<Segment, 4> all{{
        {Fo, {}, "FOBILL", "CLIENTID", "BDATE", "BROK", "PARTYMST"},
        {Capital, {}, "DELV100", "CLIENTCD", "DELVDATE", "DBROK", "PARTYMST"},
        {Commodity, kCommodityLink, "COBILL", "CLIENTID", "BDATE", "BROK", "PARTYMST"},
        {Currency, kCurrencyLink, "CUBILL", "CLIENTID", "BDATE", "BROK", "CUPARTYMST"},
    }};
    return all;
}

// One plan row: the amount and the factors (NSE for capital market and derivatives).
struct Plan {
    Amount amount;
    std::array<Amount, 4> factor;
};

// Keeps NULL apart from 0: a factor of 0 gives a part of 0 and a total, a NULL factor gives an
// empty part and no total.
Amount amountOf(const db::Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.dec(column);
}

// A multimap, because PMT_PLAN may hold several rows of one CODE and the join in planBrokerage has
// to meet each of them.
std::multimap<QString, Plan> plans() {
    std::multimap<QString, Plan> out;
    db::Query q(ses().Con1, QStringLiteral("SELECT CODE, AMT, NSE, COMM, CURR FROM %1 WHERE CODE IS NOT NULL").arg(ses().table("PMT_PLAN")));
    while (q.next()) {
        Plan p;
        p.amount = amountOf(q, 1);
        p.factor[Capital] = p.factor[Fo] = amountOf(q, 2);
        p.factor[Commodity] = amountOf(q, 3);
        p.factor[Currency] = amountOf(q, 4);
        out.emplace(q.text(0), p);
    }
    return out;
}

// The segment's brokerage per client, name, plan and branch, grouped in its own database.
struct Grouped {
    QString code, name, plan, branch;
    db::Decimal brokerage;
};
// The join and the PLAN condition drop bills whose client is unknown or has no plan. The same text
// runs on the session's database or on a link, with the table names taken from the segment.
std::vector<Grouped> grouped(const Segment& s, const PlanFilter& f) {
    QString sql = QStringLiteral("SELECT p.PAR_CODE, p.PAR_NAME, p.PLAN, p.BRANCHIND, sum(coalesce(b.%1, 0)) FROM %2 b JOIN %3 p "
                                 "ON p.PAR_CODE = b.%4 WHERE b.%5 BETWEEN ? AND ? AND coalesce(p.PLAN, '') <> ''")
                      .arg(QLatin1String(s.brokerage), ses().table(QLatin1String(s.bills)), ses().table(QLatin1String(s.clients)),
                           QLatin1String(s.client), QLatin1String(s.date));
    QVariantList args{f.from, f.to};
    // Adds a condition and its value together, so that the placeholders and args stay in step. It
    // has to run before GROUP BY is appended; a blank choice adds nothing.
    const auto narrow = [&](const char* column, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND p.%1 = ?").arg(QLatin1String(column));
        args << value.trimmed();
    };
    narrow("PAR_CODE", f.client);
    narrow("BRANCHIND", f.branch);
    narrow("PLAN", f.plan);
    sql += QStringLiteral(" GROUP BY p.PAR_CODE, p.PAR_NAME, p.PLAN, p.BRANCHIND");

    std::vector<Grouped> out;
    const auto read = [&](const QSqlDatabase& con) {
        db::Query q(con, sql, args);
        while (q.next()) out.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.dec(4)});
    };
    if (s.link.isEmpty()) {
        read(ses().Con1);
        return out;
    }
    // Failures of a linked database are turned into a refusal that names the link, as the server's
    // text alone would not tell which of the databases failed. An error of the session's own
    // database passes through unchanged.
    try {
        read(common::LinkConnection(s.link));
    } catch (const std::exception& e) {
        throw common::Refusal(QStringLiteral("Error"),
                              QStringLiteral("The database link %1 cannot be read: %2").arg(s.link, QString::fromUtf8(e.what())));
    }
    return out;
}

QString amountText(const Amount& a) { return a ? db::decimalToText(*a) : QString(); }

}  // namespace

QStringList planCodes() {
    QStringList codes;
    db::Query q(ses().Con1, QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE CODE IS NOT NULL ORDER BY CODE").arg(ses().table("PMT_PLAN")));
    while (q.next()) codes << q.text(0);
    return codes;
}

const QStringList& planHeaders() {
    static const QStringList headers{QStringLiteral("Code"),     QStringLiteral("Name"),       QStringLiteral("Plan"),
                                     QStringLiteral("Capital"),  QStringLiteral("F&O"),        QStringLiteral("Currency"),
                                     QStringLiteral("Commodity"), QStringLiteral("Total Brok"), QStringLiteral("Pmt As per Plan"),
                                     QStringLiteral("Short")};
    return headers;
}

// The order must match planHeaders() and the grid's columns. The branch is not among the cells, so
// a client found under two branches gives two lines that differ in their amounts alone.
QStringList PlanRow::cells() const {
    return {code, name, plan, amountText(capital), amountText(fo), amountText(currency), amountText(commodity), amountText(total),
            amountText(planAmount), amountText(shortfall)};
}

std::vector<PlanRow> planBrokerage(const PlanFilter& f) {
    if (!f.from.isValid() || !f.to.isValid()) throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"));
    // Every database is read before anything is listed, so a failure lists nothing.
    std::array<std::vector<Grouped>, 4> bySegment;
    for (const Segment& s : segments()) bySegment[s.column] = grouped(s, f);
    // Plan codes are matched here and not in SQL, as the linked databases are asked for nothing
    // but bills and clients. A client whose plan code has no PMT_PLAN row finds an empty range
    // below and is not listed.
    const std::multimap<QString, Plan> planRows = plans();

    // Per client, name, branch, plan and plan amount, over the rows joined to their plans: each
    // segment adds its weighted brokerage to its column and zero to the others; a sum of no
    // weighted value (its factor empty) stays empty.
    using Key = std::tuple<QString, QString, QString, QString, QString>;
    struct Sums {
        Amount amount;
        std::array<Amount, 4> weighted;
    };
    std::map<Key, Sums> groups;
    for (const Segment& s : segments())
        for (const Grouped& g : bySegment[s.column]) {
            const auto [first, last] = planRows.equal_range(g.plan);
            for (auto it = first; it != last; ++it) {
                const Plan& p = it->second;
                const Key key{g.code, g.name, g.branch, g.plan, p.amount ? db::decimalToText(*p.amount) : QStringLiteral("<none>")};
                Sums& sums = groups.try_emplace(key, Sums{p.amount, {}}).first->second;
                for (int c = 0; c < 4; ++c) {
                    if (!p.factor[c]) continue;
                    // The zeros matter: a client with derivatives bills alone still gets 0, not an
                    // empty cell, in the other columns that have a factor, and so can have a
                    // total.
                    const db::Decimal part = c == s.column ? *p.factor[c] * g.brokerage : db::Decimal(0);
                    sums.weighted[c] = sums.weighted[c].value_or(db::Decimal(0)) + part;
                }
            }
        }

    std::vector<PlanRow> out;
    out.reserve(groups.size());
    for (const auto& [key, sums] : groups) {
        PlanRow r;
        std::tie(r.code, r.name, r.branch, r.plan, std::ignore) = key;
        r.capital = sums.weighted[Capital];
        r.fo = sums.weighted[Fo];
        r.currency = sums.weighted[Currency];
        r.commodity = sums.weighted[Commodity];
        // An empty part leaves the total empty, and the shortfall with it.
        r.total = db::Decimal(0);
        // Once the total is empty it stays empty for the remaining parts.
        for (const Amount& part : sums.weighted) r.total = (r.total && part) ? Amount(*r.total + *part) : std::nullopt;
        r.planAmount = sums.amount;
        // With NSE 0.5, COMM 1, CURR 0 and AMT 1000, derivatives brokerage of 1000 and capital
        // brokerage of 400 give 500 + 200 + 0 + 0 = 700 and a shortfall of 300. Brokerage above
        // the plan amount makes it negative.
        if (r.planAmount && r.total) r.shortfall = *r.planAmount - *r.total;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace brokerage
