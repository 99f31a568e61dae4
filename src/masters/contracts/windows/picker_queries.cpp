/*
 * Builds the SQL for each picker list and returns the rows as text. The list functions extend the
 * statement and its arguments side by side, so a condition and its value must be added at the same
 * point or the question marks shift. The local run then executes the statement and pairs the rows
 * with the given headers.
 */
#include "masters/contracts/windows/picker_queries.h"

#include <QSqlRecord>

#include "common/session.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

// The headers are not checked against the result, so each caller must pass one per selected
// column, in the same order.
kit::PickList run(const QString& sql, const QVariantList& args, QStringList headers) {
    kit::PickList list{std::move(headers), {}};
    db::Query q(common::session().Con1, sql, args);
    const int columns = q.raw().record().count();
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c) row << q.text(c);
        list.rows << row;
    }
    return list;
}

QString t(const char* table) { return common::session().table(QString::fromLatin1(table)); }

// The contract picker's first list is limited to the exchange; a search, on the symbol part of
// the name, is not.
void searchOrExchange(QString& sql, QVariantList& args, const QString* search, const QString& exchange);

}  // namespace

namespace {
void searchOrExchange(QString& sql, QVariantList& args, const QString* search, const QString& exchange) {
    // A null pointer means no search, which differs from an empty text: that gives the pattern "%"
    // and lists names from all exchanges. In FUTIDXABC05032024 the seventh character is the A, so
    // a search for AB finds it.
    if (search) {
        sql += QLatin1String(" AND substr(CONTNAME, 7) LIKE ? ESCAPE '\\'");
        args << likePrefix(*search);
    } else {
        sql += QLatin1String(" AND coalesce(EXCHANGE, 'NFO') = ?");
        args << exchange;
    }
}
}  // namespace

QString likePrefix(const QString& prefix) {
    QString p = prefix;
    // The backslash must be doubled first; done last, it would also double the ones added for %
    // and _ and undo their escaping. For example, A_5% becomes A\_5\%% with the closing wildcard.
    p.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    p.replace(QLatin1Char('%'), QLatin1String("\\%"));
    p.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return p + QLatin1Char('%');
}

kit::PickList contractList(const QDate& expiryFrom, const QString& instrumentType, const QString& exchange,
                           const QString* search) {
    // The condition that is always true lets each later one start with AND, whichever of them
    // apply.
    QString sql = QStringLiteral("SELECT CONTNAME FROM %1 WHERE 1 = 1").arg(t("CONTRACTS"));
    QVariantList args;
    if (expiryFrom.isValid()) {
        sql += QLatin1String(" AND EXPIRYDATE >= ?");
        args << expiryFrom;
    }
    if (!instrumentType.isEmpty()) {
        sql += QLatin1String(" AND INSTRUMENT_TYPE = ?");
        args << instrumentType;
    }
    searchOrExchange(sql, args, search, exchange);
    return run(sql, args, {QStringLiteral("CONTNAME")});
}

kit::PickList dailyPriceList(const QDate& day, const QString& instrumentType, const QString& exchange,
                             const QString* search) {
    QString sql =
        QStringLiteral("SELECT CONTNAME, OPTIONTYPE, STRIKEPRICE FROM %1 WHERE WDATE = ?").arg(t("FODAILYPRICE"));
    // The day belongs to the question mark in the base statement, so it has to be the first
    // argument.
    QVariantList args{day};
    if (!instrumentType.isEmpty()) {
        sql += QLatin1String(" AND CONTNAME LIKE ? ESCAPE '\\'");
        args << likePrefix(instrumentType);
    }
    searchOrExchange(sql, args, search, exchange);
    return run(sql, args, {QStringLiteral("CONTNAME"), QStringLiteral("OPTIONTYPE"), QStringLiteral("STRIKEPRICE")});
}

kit::PickList symbolList(const QString& instrumentType, const QString& search) {
    QString sql = QStringLiteral("SELECT DISTINCT INSTRUMENT_TYPE, INSTRUMENT FROM %1 WHERE INSTRUMENT IS NOT NULL")
                      .arg(t("FOINSTRUMENTS"));
    QVariantList args;
    if (!instrumentType.isEmpty()) {
        sql += QLatin1String(" AND INSTRUMENT_TYPE = ?");
        args << instrumentType;
    }
    QString text = search;
    text.remove(QLatin1Char('\''));
    // Tested after the apostrophes are gone: O'NE searches for ONE, and a lone apostrophe leaves
    // no text and so no filter.
    if (!text.isEmpty()) {
        sql += QLatin1String(" AND INSTRUMENT LIKE ? ESCAPE '\\'");
        args << likePrefix(text);
    }
    // ORDER BY is added last because the optional conditions must come before it.
    return run(sql + QLatin1String(" ORDER BY 1, 2"), args, {QStringLiteral("Index"), QStringLiteral("Symbol")});
}

kit::PickList instrumentContractList(const QString& instrumentType, const QString& search) {
    // The blank first column is the one inshelp::cellClicked reacts to. The expiry is formatted by
    // the database because run returns text, and inshelp passes that text on unchanged.
    QString sql = QStringLiteral("SELECT ' ', INSTRUMENT_TYPE, SYMBOL, to_char(EXPIRYDATE, 'DD-MM-YYYY'), LOTSIZE "
                                 "FROM %1 WHERE INSTRUMENT_TYPE = ?")
                      .arg(t("CONTRACTS"));
    QVariantList args{instrumentType};
    if (!search.isEmpty()) {
        sql += QLatin1String(" AND SYMBOL LIKE ? ESCAPE '\\'");
        args << likePrefix(search);
    }
    return run(sql, args,
               {QStringLiteral(" "), QStringLiteral("Instrument"), QStringLiteral("Symbol"), QStringLiteral("Exp. Date"),
                QStringLiteral("Lot Size")});
}

}  // namespace contracts
