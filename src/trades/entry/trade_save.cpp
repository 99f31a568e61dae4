/*
 * Writes the edited grid back to its trade table and replaces client codes on listed rows. Both
 * operations refuse a locked date first, then open a transaction in which lockRows locks and
 * compares the rows, refusePosted checks the clients involved, and only then is data changed.
 * saveTrades does its validation and settlement lookups before asking for confirmation, so no
 * transaction of its own is open while the operator decides. Refusals are thrown as exceptions,
 * which leave the function before commit is reached.
 */
#include "trades/entry/trade_save.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"

namespace trades::entry {

namespace {

// Must stay the character that chr(31) yields in the queries, where lists of ids or codes are
// bound as one joined text and split again by the server.
const QChar kSep(0x1f);
const QString kPostedText = QStringLiteral("Trades Posted for this Date! Posting to be cancelled for Editing!");

[[noreturn]] void refuse(const QString& text) { throw common::Refusal(QStringLiteral("Validate"), text); }

// The NFO default matches the coalesce on EXCHANGE in the queries, so rows without an exchange are
// checked together with NFO.
QString exchangeOf(const QString& exchange) {
    return exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
}

// Gives the text of a number for the CAST parameters, so a blank or non-numeric cell is written as
// 0. With absolute set, -12.5 becomes 12.5.
QVariant num(const QString& text, bool absolute = false) {
    db::Decimal d = db::decimalFromText(cellNumber(text));
    if (absolute && d < 0) d = -d;
    return db::decimalToText(d);
}

// The member id written into new lines: "BANK" for custodian trades, else the exchange's NSETRDID.
QString memberId(const QSqlDatabase& db, const QString& owner, const QString& exchange, bool custodian) {
    // Custodian trades need no parameter row, so a missing NSETRDID does not stop them.
    if (custodian) return QStringLiteral("BANK");
    const QString table = exchange == QLatin1String("NFO") ? QStringLiteral("PARA") : QStringLiteral("PARA_FIXES");
    db::Query q(db, QStringLiteral("SELECT NSETRDID FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ? LIMIT 1").arg(db::qualified(owner, table)),
                {exchange});
    const QString id = q.next() ? q.text(0).trimmed() : QString();
    if (id.isEmpty()) refuse(QStringLiteral("No trading member id (NSETRDID) in the parameters of the exchange %1.").arg(exchange));
    return id;
}

// Common steps of a run that changes listed rows: refuses a locked date, takes the day lock,
// re-reads the rows for update and refuses a changed one; returns each row's client code.
QHash<QString, QString> lockRows(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& exchange,
                                 const QDate& day, const QVector<QPair<RowRef, QString>>& rows) {
    // Both writers pass through here, so they take the day lock and the row locks in the same
    // order. The caller must already have opened its transaction, or the row locks would not last
    // until its writes.
    common::lockDay(db, owner, exchange, day);
    QStringList ids;
    for (const auto& r : rows) ids << r.first.rowId;
    QHash<QString, QPair<QString, QString>> current;  // row id -> version, client
    // FOR UPDATE keeps the rows from changing between this comparison and the writes that follow.
    // Ids are compared as text because they arrive as one joined string.
    db::Query q(db, QStringLiteral("SELECT ROWID::text, xmin::text, CLIENTCODE, POSTINGFLAG FROM %1 "
                                   "WHERE ROWID::text = ANY(string_to_array(?, chr(31))) FOR UPDATE")
                        .arg(db::qualified(owner, table)),
                {ids.join(kSep)});
    while (q.next()) {
        // A posted row stops the whole run, and the message ends with its client code.
        if (!q.text(3).isEmpty()) refuse(kPostedText + QStringLiteral(" ") + q.text(2));
        current.insert(q.text(0), {q.text(1), q.text(2)});
    }
    QHash<QString, QString> clients;
    for (const auto& r : rows) {
        const auto it = current.constFind(r.first.rowId);
        if (it == current.constEnd() || it->first != r.first.version)
            refuse(r.second + QStringLiteral(" was changed by another workstation. Show the trades again."));
        clients.insert(r.first.rowId, it->second);
    }
    return clients;
}

// Refuses when any of the codes has posted trades of the day and exchange.
void refusePosted(const QSqlDatabase& db, const QString& owner, const QString& table, const QString& exchange, const QDate& day,
                  const QSet<QString>& codes) {
    QStringList tables{table};
    // Trades from a staging table are also checked against SLBTRNMAST, so a client posted there
    // blocks the edit too. The comparison ignores case to avoid querying the same table twice.
    if (table.compare(QLatin1String("SLBTRNMAST"), Qt::CaseInsensitive) != 0) tables << QStringLiteral("SLBTRNMAST");
    const QString list = QStringList(codes.begin(), codes.end()).join(kSep);
    for (const QString& t : tables) {
        // One code is enough to refuse, so the search ends at the first posted row. It looks at
        // all trades of those clients on the day, not just the rows being edited.
        const QVariant code = db::scalar(db, QStringLiteral("SELECT CLIENTCODE FROM %1 WHERE TRADE_DATE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                                                            "AND POSTINGFLAG IS NOT NULL AND CLIENTCODE = ANY(string_to_array(?, chr(31))) LIMIT 1")
                                                 .arg(db::qualified(owner, t)),
                                         {day, exchange, list});
        if (code.isValid()) refuse(kPostedText + QStringLiteral(" ") + code.toString());
    }
}

void refuseLockedDate(const QDate& day, const QString& userId, const QString& exchange) {
    if (common::IsDateLocked(day, userId, exchange)) refuse(common::kDateLockedText);
}

}  // namespace

// Finds the one settlement of the given kind that starts on the day, and refuses when there is
// none or more than one. The kind selects the SETTNO prefix, SR for reverse and SC for close-out.
// LIMIT 2 is enough to tell a single match from several.
QString slbSettlementNo(const QSqlDatabase& db, const QString& owner, const QDate& day, SettlementKind kind) {
    const bool reverse = kind == SettlementKind::Reverse;
    db::Query q(db, QStringLiteral("SELECT NSESETTNO FROM %1 WHERE SETTNO LIKE ? AND PERIODFROM = ? AND NSESETTNO IS NOT NULL "
                                   "ORDER BY NSESETTNO LIMIT 2")
                        .arg(db::qualified(owner, QStringLiteral("SETTFILE"))),
                {reverse ? QStringLiteral("SR%") : QStringLiteral("SC%"), day});
    const QString what = reverse ? QStringLiteral("Reverse Settlement") : QStringLiteral("Closeout Settlement");
    const QString date = QLocale(QLocale::English).toString(day, QStringLiteral("dd-MMM-yyyy"));
    if (!q.next()) throw common::Refusal(QStringLiteral("Error"), what + QStringLiteral(" of Date ") + date + QStringLiteral(" is not open."));
    // Kept before the next call to next, which moves the query on to the second row.
    const QString number = q.text(0);
    if (q.next())
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Two %1s are open on %2: %3 and %4. Close one of them in the settlement calendar.")
                                                           .arg(what, date, number, q.text(0)));
    return number;
}

// Both sides are upper-cased, and checkLines trims and upper-cases the cell in the same way before
// it looks in this set. Codes without a match are simply absent from the result.
QSet<QString> knownClients(const QSqlDatabase& db, const QString& owner, const QStringList& codes) {
    QStringList upper;
    for (const QString& c : codes) upper << c.trimmed().toUpper();
    db::Query q(db, QStringLiteral("SELECT DISTINCT upper(PAR_CODE) FROM %1 WHERE upper(PAR_CODE) = ANY(string_to_array(?, chr(31)))")
                        .arg(db::qualified(owner, QStringLiteral("PARTYMST"))),
                {upper.join(kSep)});
    QSet<QString> out;
    while (q.next()) out.insert(q.text(0));
    return out;
}

// Works in two stages: checks and lookups up to the confirmation, then locking, comparing and
// writing in one transaction. Line numbers in messages are the index in req.lines plus 1, so blank
// lines must be passed in as well.
SaveResult saveTrades(const QSqlDatabase& db, const QString& owner, const SaveRequest& req, const std::function<bool()>& confirm) {
    const QString exchange = exchangeOf(req.exchange);
    QStringList codes;
    for (const TradeLine& l : req.lines)
        if (!l.blank()) codes << l.at(ClientCol);
    checkLines(req.lines, knownClients(db, owner, codes));
    // Runs parallel to req.lines; entries of blank lines stay empty and are not read. Splitting
    // every contract now means a bad name is refused before anything is locked or written.
    QVector<ContractParts> parts(req.lines.size());
    for (int i = 0; i < req.lines.size(); ++i)
        if (!req.lines[i].blank()) parts[i] = contractParts(req.lines[i].at(ContractCol), i + 1);
    const QString member = memberId(db, owner, exchange, req.custodian);
    refuseLockedDate(req.tradeDate, req.userId, exchange);
    // Close-out lines: their settlements are looked up before the question.
    QVector<QString> reverseNo(req.lines.size());
    QString closeOutNo;
    if (req.closeOut) {
        for (int i = 0; i < req.lines.size(); ++i) {
            if (req.lines[i].blank()) continue;
            // All new lines share the trade date, so the close-out settlement is looked up once,
            // at the first of them. A settlement number ending in 4056 is stored as SC4056, and
            // the SC prefix is what the close-out listing filters on.
            if (!req.lines[i].listed() && closeOutNo.isEmpty())
                closeOutNo = QStringLiteral("SC") + slbSettlementNo(db, owner, req.tradeDate, SettlementKind::CloseOut).right(4);
            // The reverse settlement depends on the contract's expiry, not on the trade date, so
            // each line has its own.
            reverseNo[i] = slbSettlementNo(db, owner, parts[i].expiry, SettlementKind::Reverse);
        }
    }
    // On a refusal by the operator the default result is returned and nothing has been written.
    if (!confirm()) return {};

    const bool after = req.book == Book::AfterTransfer;
    const QString table = db::qualified(owner, req.table);
    db::Transaction tx(db);
    // Collects the rows that already exist, listed and removed alike, each with the label used if
    // it has changed. New lines have no row to lock.
    QVector<QPair<RowRef, QString>> rows;
    for (int i = 0; i < req.lines.size(); ++i)
        if (!req.lines[i].blank() && req.lines[i].listed())
            rows.append({RowRef{req.lines[i].at(RowIdCol), req.lines[i].version}, QStringLiteral("Line %1").arg(i + 1)});
    for (const RowRef& r : req.removed) rows.append({r, QStringLiteral("A removed line")});
    const QHash<QString, QString> oldClients = lockRows(db, owner, req.table, exchange, req.tradeDate, rows);
    // Holds the stored codes and the typed ones: moving a trade from client A to client B changes
    // the position of both, so neither may be posted already. The empty code of rows without a
    // client is taken out.
    QSet<QString> touched(oldClients.cbegin(), oldClients.cend());
    for (const QString& c : codes) touched.insert(c.trimmed().toUpper());
    touched.remove(QString());
    refusePosted(db, owner, req.table, exchange, req.tradeDate, touched);

    SaveResult result;
    for (int i = 0; i < req.lines.size(); ++i) {
        const TradeLine& l = req.lines[i];
        if (l.blank()) continue;
        const ContractParts& p = parts[i];
        QString option = l.at(OptionTypeCol);
        // In the staging book a blank option type is written as FX, the value for contracts that
        // are not options.
        if (!after && option.isEmpty()) option = QStringLiteral("FX");
        // The side follows the sign of the quantity: -75 gives 2, while 75, 0 or a blank gives 1.
        const QString side = db::decimalFromText(cellNumber(l.at(QtyCol))) < 0 ? QStringLiteral("2") : QStringLiteral("1");
        // These sixteen values stand in the column order shared by the INSERT and the UPDATE
        // below, from CLIENTCODE to BUYSELLIND. Changing the order here means changing both
        // statements, and also the two positions that are overwritten for listed lines.
        QVariantList common{l.at(ClientCol).trimmed().toUpper(), l.at(ContractCol).trimmed().toUpper(), db::bindValue(option),
                            num(l.at(StrikeCol)), num(l.at(QtyCol)), db::bindValue(l.at(StatusCol)), num(l.at(PriceCol), true),
                            num(l.at(BrokCol)), num(l.at(NetPriceCol), true), num(l.at(TradeNoCol)), db::bindValue(l.at(TradeTimeCol)),
                            num(l.at(OrderNoCol)), db::bindValue(l.at(OrderTimeCol)), p.symbol, p.expiry, side};
        QString brokColumns, brokValues, brokSet;
        // The after-transfer book has four more columns, whose values follow BUYSELLIND. The text
        // pieces are inserted into the statements at exactly that point, so the question marks
        // still line up.
        if (after) {
            common << db::bindValue(l.at(BrokRecalCol)) << num(l.at(BrokRoundCol)) << num(l.at(BrokOldCol)) << db::bindValue(l.at(OrgCodeCol));
            brokColumns = QStringLiteral(", BROKRECAL, BROKROUND, TRN_BROKOLD, ORGCLIENTID");
            brokValues = QStringLiteral(", ?, CAST(? AS numeric), CAST(? AS numeric), ?");
            brokSet = QStringLiteral(", BROKRECAL = ?, BROKROUND = CAST(? AS numeric), TRN_BROKOLD = CAST(? AS numeric), ORGCLIENTID = ?");
        }
        // The reverse number is appended for new and listed lines alike. Listed lines use it
        // through brokSet, new ones through the REVSETTNO added to brokColumns below.
        if (req.closeOut) {
            common << reverseNo[i];
            brokSet += QStringLiteral(", REVSETTNO = ?");
        }
        // Only a new line gets the close-out number and the ROLLOVER type. closeOutNo comes second
        // because REVSETTNO, whose value is already in the list, is named first.
        if (req.closeOut && !l.listed()) {
            common << closeOutNo;
            brokColumns += QStringLiteral(", REVSETTNO, SLBSETTNO, FILETYPE");
            brokValues += QStringLiteral(", ?, ?, 'ROLLOVER'");
        }
        if (!l.listed()) {
            // The optional columns sit in front of TRADE_DATE, so the four values appended at the
            // end fill the last question marks: date, instrument type, member id and exchange.
            // TRN_SLNO comes from the sequence and takes no argument.
            db::execute(db, QStringLiteral("INSERT INTO %1 (CLIENTCODE, SECURITYNAME, OPTIONTYPE, STRIKEPRICE, TRN_QTY, TRADESTATUS, TRADEPRICE, "
                                           "TRN_BROK, NETPRICE, TRADENO, TRADE_TIME, ORDERNO, ORDER_TIME, SYMBOL, EXPIRYDATE, BUYSELLIND%2, "
                                           "TRADE_DATE, OPENCLOSFLAG, INSTRUMENT_TYPE, BOOKTYPE, MKT_TYPE, TRN_SLNO, TMID, EXCHANGE) "
                                           "VALUES (?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), ?, CAST(? AS numeric), CAST(? AS numeric), "
                                           "CAST(? AS numeric), CAST(? AS numeric), ?, CAST(? AS numeric), ?, ?, ?, ?%3, "
                                           "?, 'OPEN', ?, 'RL', '01', nextval('%4'), ?, ?)")
                                .arg(table, brokColumns, brokValues, db::qualified(owner, QStringLiteral("SYSDBSEQUENCE"))),
                        common + QVariantList{req.tradeDate, p.instrumentType, member, exchange});
            ++result.inserted;
        } else {
            // A listed line keeps the signs its cells show.
            common[6] = num(l.at(PriceCol));
            // Positions 6 and 8 are the trade price and the net price in the list built above.
            common[8] = num(l.at(NetPriceCol));
            // The row id is the last argument, matching the WHERE clause. The trade date, exchange
            // and member id of a listed row stay as stored.
            result.updated += db::execute(
                db, QStringLiteral("UPDATE %1 SET CLIENTCODE = ?, SECURITYNAME = ?, OPTIONTYPE = ?, STRIKEPRICE = CAST(? AS numeric), "
                                   "TRN_QTY = CAST(? AS numeric), TRADESTATUS = ?, TRADEPRICE = CAST(? AS numeric), TRN_BROK = CAST(? AS numeric), "
                                   "NETPRICE = CAST(? AS numeric), TRADENO = CAST(? AS numeric), TRADE_TIME = ?, ORDERNO = CAST(? AS numeric), "
                                   "ORDER_TIME = ?, SYMBOL = ?, EXPIRYDATE = ?, BUYSELLIND = ?%2, OPENCLOSFLAG = 'OPEN' WHERE ROWID = CAST(? AS bigint)")
                        .arg(table, brokSet),
                common + QVariantList{l.at(RowIdCol)});
        }
    }
    // These rows were locked and compared together with the listed ones, so a removed trade that
    // someone else changed has already stopped the save.
    for (const RowRef& r : req.removed)
        result.deleted += db::execute(db, QStringLiteral("DELETE FROM %1 WHERE ROWID = CAST(? AS bigint)").arg(table), {r.rowId});
    tx.commit();
    // Set only after the commit, which lets a caller tell a finished save from a declined one,
    // where it stays at its default.
    result.saved = true;
    return result;
}

// Gives the rows one new client code and returns the number changed. A blank code returns 0 before
// any check or lock. The rows are compared with the versions in the request, as in a save.
int replaceClientCode(const QSqlDatabase& db, const QString& owner, const ReplaceRequest& req) {
    const QString exchange = exchangeOf(req.exchange);
    const QString code = req.newCode.trimmed().toUpper();
    if (code.isEmpty()) return 0;
    refuseLockedDate(req.tradeDate, req.userId, exchange);
    db::Transaction tx(db);
    QVector<QPair<RowRef, QString>> rows;
    // The number in a message is the row's place in the request, counted from 1.
    for (int i = 0; i < req.rows.size(); ++i) rows.append({req.rows[i], QStringLiteral("Line %1").arg(i + 1)});
    const QHash<QString, QString> oldClients = lockRows(db, owner, req.table, exchange, req.tradeDate, rows);
    QSet<QString> touched(oldClients.cbegin(), oldClients.cend());
    // The new code is checked along with the old ones, because its client gains the trades that
    // the others lose.
    touched.insert(code);
    touched.remove(QString());
    refusePosted(db, owner, req.table, exchange, req.tradeDate, touched);
    QStringList ids;
    for (const RowRef& r : req.rows) ids << r.rowId;
    // A single statement changes all rows, using the ids that were locked above within the same
    // transaction.
    const int count = db::execute(db, QStringLiteral("UPDATE %1 SET CLIENTCODE = ? WHERE ROWID::text = ANY(string_to_array(?, chr(31)))")
                                          .arg(db::qualified(owner, req.table)),
                                  {code, ids.join(kSep)});
    tx.commit();
    return count;
}

}  // namespace trades::entry
