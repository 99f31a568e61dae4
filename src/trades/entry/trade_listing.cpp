/*
 * Builds and runs the query behind the trade listing, and prepares the staging table it may read.
 * listingStatement turns the filter into SQL with positional arguments, and listTrades maps each
 * result row to a TradeLine by column number. The select list, the Column enum and columnCount
 * therefore have to change together. The row's xmin, which PostgreSQL changes with each update,
 * travels along as the version that the save compares later. A staging table needs its ROWID
 * column before it can be listed.
 */
#include "trades/entry/trade_listing.h"

#include <QSet>

#include "common/text/number_text.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"
#include "schema/installer/ddl.h"

namespace trades::entry {

Statement listingStatement(const QString& owner, const ListingFilter& f) {
    const bool after = f.book == Book::AfterTransfer;
    // A blank exchange means NFO, matching the coalesce in the query, so rows stored without an
    // exchange are listed under NFO.
    const QString exchange = f.exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : f.exchange.trimmed().toUpper();
    // The selected columns stand in grid order, 21 after transfer and 17 before it, with the
    // version one place behind the last. The coalesce around TRADESTATUS keeps rows with a null
    // status, which NOT IN alone would drop.
    QString sql = QStringLiteral(
                      "SELECT t.CLIENTCODE, (SELECT p.PAR_NAME FROM %2 p WHERE p.PAR_CODE = t.CLIENTCODE LIMIT 1), t.SECURITYNAME, "
                      "t.OPTIONTYPE, t.STRIKEPRICE, t.TRN_QTY, t.OPENCLOSFLAG, t.TRADESTATUS, t.TRADEPRICE, coalesce(t.TRN_BROK, 0), "
                      "t.NETPRICE, t.TRADENO, t.TRADE_TIME, t.ORDERNO, t.ORDER_TIME, t.ROWID, %3, t.xmin::text FROM %1 t "
                      "WHERE t.TRADE_DATE = ? AND t.POSTINGFLAG IS NULL AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF') "
                      "AND coalesce(t.EXCHANGE, 'NFO') = ?")
                      .arg(db::qualified(owner, f.table), db::qualified(owner, QStringLiteral("PARTYMST")),
                           after ? QStringLiteral("t.BROKRECAL, t.BROKROUND, t.TRN_BROKOLD, t.ORGCLIENTID, t.TRN_CTCLID")
                                 : QStringLiteral("t.TRN_CTCLID"));
    QVariantList args{f.tradeDate, exchange};
    // Arguments are matched to question marks by position, so text and value are appended in one
    // step. A condition without a question mark passes no value, and the invalid default then
    // binds nothing.
    auto add = [&](const QString& condition, const QVariant& value = {}) {
        sql += QStringLiteral(" AND ") + condition;
        if (value.isValid()) args << db::bindValue(value);
    };
    if (!after) add(QStringLiteral("t.IMP_FLAG IS NULL"));
    if (!f.contract.isEmpty()) add(QStringLiteral("t.SECURITYNAME = ?"), f.contract);
    // "No filter" is the word ALL in the after-transfer book and an empty text in the staging
    // book.
    if (after ? f.instrumentType != QLatin1String("ALL") : !f.instrumentType.isEmpty())
        add(QStringLiteral("t.INSTRUMENT_TYPE = ?"), f.instrumentType);
    // Asking for null clients overrides a client code in the filter, since the two conditions
    // could never hold together.
    if (f.nullClients) {
        add(QStringLiteral("t.CLIENTCODE IS NULL"));
    } else {
        add(QStringLiteral("t.CLIENTCODE IS NOT NULL"));
        if (!f.client.isEmpty()) add(QStringLiteral("t.CLIENTCODE = ?"), f.client);
    }
    // With null clients listed there is no code to compare, so the own-account condition is left
    // out.
    if (!f.nullClients && !f.cmAccount) {
        // The clearing member's own account; a parameter row without one hides nobody.
        const bool para = !after || exchange == QLatin1String("NFO");
        // NOT EXISTS is used because a null FOCMID inside a NOT IN list would make the test
        // unknown and hide the whole listing.
        add(QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 c WHERE coalesce(c.EXCHANGE, 'NFO') = ? AND c.FOCMID = t.CLIENTCODE)")
                .arg(db::qualified(owner, para ? QStringLiteral("PARA") : QStringLiteral("PARA_FIXES"))),
            exchange);
    }
    // After transfer a listing shows either the EX and AS lines or the others, not both; a null
    // status belongs to the others.
    if (after) add(f.exAs ? QStringLiteral("t.TRADESTATUS IN ('EX', 'AS')") : QStringLiteral("coalesce(t.TRADESTATUS, ' ') NOT IN ('EX', 'AS')"));
    if (f.side == ListingFilter::Side::Buy) add(QStringLiteral("t.TRN_QTY > 0"));
    if (f.side == ListingFilter::Side::Sale) add(QStringLiteral("t.TRN_QTY < 0"));
    if (!f.userId.isEmpty()) add(QStringLiteral("t.USERID = ?"), f.userId);
    // The cast makes this a comparison of numbers, so 10.5 also finds a price stored as 10.50.
    if (!f.tradePrice.isEmpty()) add(QStringLiteral("t.TRADEPRICE = CAST(? AS numeric)"), common::leadingNumber(f.tradePrice));
    const QString v = f.searchValue;
    const QString s = f.searchField;
    // One search field applies at a time, on top of the filters above. A name not in this chain,
    // such as the default None, adds no condition.
    if (s == QLatin1String("TradeNo")) add(QStringLiteral("t.TRADENO = CAST(? AS numeric)"), v);
    else if (s == QLatin1String("Qty")) add(QStringLiteral("t.TRN_QTY = CAST(? AS numeric)"), v);
    else if (s == QLatin1String("TradePrice")) add(QStringLiteral("t.TRADEPRICE = CAST(? AS numeric)"), v);
    else if (s == QLatin1String("OrderNo")) add(QStringLiteral("t.ORDERNO = CAST(? AS numeric)"), v);
    else if (s == QLatin1String("UserId")) add(QStringLiteral("t.USERID = ?"), v);
    else if (s == QLatin1String("OrgClientId")) add(QStringLiteral("t.ORGCLIENTID = ?"), v);
    else if (s == QLatin1String("StrikePrice")) add(QStringLiteral("t.STRIKEPRICE = CAST(? AS numeric)"), v);
    else if (s == QLatin1String("CTCLID")) add(QStringLiteral("left(t.TRN_CTCLID, 12) = left(?, 12)"), v);
    if (!f.ctclId.isEmpty()) add(QStringLiteral("t.TRN_CTCLID = ?"), f.ctclId);
    if (after && !f.symbol.isEmpty()) add(QStringLiteral("t.SYMBOL = ?"), f.symbol);
    if (after && f.callPut != QLatin1String("ALL")) add(QStringLiteral("t.OPTIONTYPE = ?"), f.callPut);
    if (f.closeOut) add(QStringLiteral("t.SLBSETTNO LIKE 'SC%'"));
    // ROWID comes last as a tie-breaker, so trades with the same symbol and time keep the same
    // order each time they are shown. Any other value of orderBy leaves the order to the database.
    if (f.orderBy == QLatin1String("Symbol-Time")) sql += QStringLiteral(" ORDER BY t.SYMBOL, t.TRADE_TIME, t.ROWID");
    else if (f.orderBy == QLatin1String("Symbol-ExpiryDate")) sql += QStringLiteral(" ORDER BY t.SYMBOL, t.EXPIRYDATE, t.ROWID");
    else if (f.orderBy == QLatin1String("Trade Time")) sql += QStringLiteral(" ORDER BY t.TRADE_TIME, t.ROWID");
    return {sql, args};
}

namespace {
// Columns 18 and 19 occur in the after-transfer book only, so the 17 columns of the staging book
// never reach them.
const QSet<int> kNumeric{StrikeCol, QtyCol, PriceCol, BrokCol, NetPriceCol, TradeNoCol, OrderNoCol, BrokRoundCol, BrokOldCol};
}  // namespace

QVector<TradeLine> listTrades(const QSqlDatabase& db, const QString& owner, const ListingFilter& f) {
    const Statement st = listingStatement(owner, f);
    db::Query q(db, st.sql, st.args);
    const int columns = columnCount(f.book);
    QVector<TradeLine> out;
    while (q.next()) {
        TradeLine line(f.book);
        for (int c = 1; c <= columns; ++c) {
            // Numbers as the operator types them: no trailing zeros of the column's scale.
            const bool numeric = kNumeric.contains(c) && !(f.book == Book::BeforeTransfer && c == CtclBeforeCol);
            // Result columns count from 0 and grid columns from 1. A null becomes an empty cell,
            // not 0, so the blank checks before a save can still notice it.
            line.at(c) = q.isNull(c - 1) ? QString() : numeric ? db::decimalToText(q.dec(c - 1)) : q.text(c - 1);
        }
        // The index equals the number of grid columns, which is the place just after them: 21 or
        // 17, where the statement puts xmin.
        line.version = q.text(columns);
        out << line;
    }
    return out;
}

// The existence test comes first and cuts the expression short, so the query never runs against a
// table that is not there.
bool stagingDayPosted(const QSqlDatabase& db, const QString& owner, const QString& table, const QDate& day) {
    return db::tableExists(db, owner, table) &&
           db::exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE TRADE_DATE = ? AND POSTINGFLAG IS NOT NULL").arg(db::qualified(owner, table)), {day});
}

void ensureStagingDay(const QSqlDatabase& db, const QString& owner, const QString& table) {
    const QString name = table.toUpper();
    db::quoteIdent(name);
    schema::Ddl ddl(db, owner);
    // An existing table is left as it is, so calling this again for the same day changes nothing.
    if (ddl.tableExists(name)) return;
    // An empty copy of the trade book's columns; the row key is added for the grid, and the
    // import adds its indexes when it first writes the table.
    QStringList columns;
    // The columns are named one by one so that generated columns and the trade book's own ROWID
    // stay out of the copy.
    for (const schema::CatalogColumn& c : ddl.catalog().columns(QStringLiteral("SLBTRNMAST")))
        if (!c.generated && c.name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) != 0) columns << c.name;
    ddl.copyTableOnce(name, QStringLiteral("SELECT %1 FROM {o}.SLBTRNMAST").arg(columns.join(QStringLiteral(", "))), false);
}

// PostgreSQL numbers the rows already present when an identity column is added, so trades imported
// earlier can be addressed at once. IF NOT EXISTS covers another workstation adding the column
// after the check above it.
void ensureRowKey(const QSqlDatabase& db, const QString& owner, const QString& table) {
    if (db::columnExists(db, owner, table, QStringLiteral("ROWID"))) return;
    db::execute(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS ROWID bigint GENERATED BY DEFAULT AS IDENTITY")
                        .arg(db::qualified(owner, table)));
}

}  // namespace trades::entry
