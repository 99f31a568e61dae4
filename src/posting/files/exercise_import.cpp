/*
 * Replaces one day's exercise and assignment rows in SLBTRNMAST inside a single transaction. After
 * the checks it locks the day, deletes the rows an earlier run wrote, copies the usable file lines
 * into a temporary table and expands each into two trades with one INSERT. Commit comes last, so a
 * line refused halfway takes effect neither as a deletion nor as an import.
 */
#include "posting/files/exercise_import.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "platform/db/db.h"

namespace posting {

namespace {

// Trades of the exercise and assignment file are derivatives trades of NFO.
const QString kExchange = QStringLiteral("NFO");

}  // namespace

// The result counts different things: an import of 3 usable lines returns 3 although it stores 6
// rows, while deleting that day afterwards returns 6.
qint64 importExercises(const FileContext& ctx, const ExerciseRequest& r) {
    if (!r.tradeDate.isValid()) refuse(QStringLiteral("Please Specify The Trade Date"), ui::Icon::Warning);
    db::Query para(ctx.db, QStringLiteral("SELECT FOCMID FROM %1 LIMIT 1").arg(ctx.table("PARA")));
    if (!para.next() || para.text(0).trimmed().isEmpty())
        refuse(QStringLiteral("The clearing member code (FOCMID) of the parameters is missing: the exercise rows "
                              "would have no account. Nothing has been imported."),
               ui::Icon::Warning);
    // This code becomes the CLIENTCODE of the EX rows in the final INSERT.
    const QString member = para.text(0).trimmed();
    if (!r.deleteOnly && !fileExists(r.file)) refuse(QStringLiteral("Not a Valid File Name"), ui::Icon::Warning);
    if (common::IsDateLocked(r.tradeDate, r.userId, kExchange)) refuse(common::kDateLockedText, ui::Icon::Warning);

    db::Transaction tx(ctx.db);
    // Taken before the posted check, so that the check, the delete and the insert all run under
    // the day's lock.
    common::lockDay(ctx.db, ctx.owner, kExchange, r.tradeDate);
    // One posted trade of the day is enough to refuse, whatever its source. A null or empty
    // EXCHANGE counts as NFO, and a null or empty POSTINGFLAG counts as not posted.
    if (db::exists(ctx.db,
                   QStringLiteral("SELECT 1 FROM %1 WHERE TRADE_DATE = ? AND coalesce(nullif(EXCHANGE, ''), 'NFO') = ? "
                                  "AND coalesce(POSTINGFLAG, '') <> ''")
                       .arg(ctx.table("SLBTRNMAST")),
                   {r.tradeDate, kExchange}))
        refuse(QStringLiteral("The trades of %1 are posted: exercise and assignment trades cannot be changed.")
                   .arg(r.tradeDate.toString(QStringLiteral("dd-MM-yyyy"))),
               ui::Icon::Warning);
    // ROWSOURCE limits the delete to rows of this import; trades of the same day from other
    // sources stay.
    const int deleted = db::execute(
        ctx.db, QStringLiteral("DELETE FROM %1 WHERE TRADE_DATE = ? AND ROWSOURCE = ?").arg(ctx.table("SLBTRNMAST")),
        {r.tradeDate, kExasSource});
    if (r.deleteOnly) {
        tx.commit();
        return deleted;
    }

    // The file's lines first, then both rows of each line in one statement, in file order.
    db::execute(ctx.db, QStringLiteral("CREATE TEMPORARY TABLE EXAS_LINES (LINE bigint, ORGCLIENTID varchar(15), "
                                       "CLIENTCODE varchar(10), INSTRUMENT_TYPE varchar(6), SYMBOL varchar(20), "
                                       "EXPIRYDATE date, STRIKEPRICE numeric(14,2), OPTIONTYPE varchar(2), "
                                       "SECURITYNAME varchar(30), QTY numeric(9), PRICE numeric(14,4)) ON COMMIT DROP"));
    LineFile file(r.file.trimmed());
    FileContext temp = ctx;
    // copyLines builds the table name from the context's owner, so a copy of the context pointing
    // at pg_temp sends the rows to the temporary table and leaves ctx unchanged.
    temp.owner = QStringLiteral("pg_temp");
    const qint64 pairs = copyLines(
        temp, QStringLiteral("EXAS_LINES"),
        {"LINE", "ORGCLIENTID", "CLIENTCODE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
         "SECURITYNAME", "QTY", "PRICE"},
        file, [&](const FileLine& l, CopyRow& row) {
            // Field 37 is the highest one read below.
            requireFields(l, 37);
            // Checked before the zero test, so a line of another day stops the import even when
            // its value is zero.
            requireDay(l, 1, DateForm::DayMonYear, r.tradeDate, QStringLiteral("position date"));
            // Leading reads an empty or non-numeric field as 0, so such a line is skipped too. The
            // return comes before the first row.add, as copyLines needs for a skipped line.
            if (db::decimalFromText(number(l, 37, Num::Leading, 0, QString())) == 0) return false;
            const QDate expiry = date(l, 11, DateForm::DayMonYear, QStringLiteral("expiry date"));
            // OPTIDX, NIFTY and 28 March 2024 give OPTIDXNIFTY28MAR2024. Type, symbol and date may
            // reach 6 + 20 + 9 = 35 characters, more than SECURITYNAME holds, hence the length
            // check.
            const QString name = (l.trimmed(9).toString() + l.trimmed(10).toString() + monText(expiry)).toUpper();
            if (name.size() > 30) refuseLine(l, 0, QStringLiteral("contract name"), name + QStringLiteral(" is longer than 30 characters"));
            const db::Decimal strike = db::decimalFromText(number(l, 12, Num::Leading, 12, QStringLiteral("strike price")));
            const db::Decimal settle = db::decimalFromText(number(l, 33, Num::Leading, 10, QStringLiteral("settlement price")));
            // A put is worth what the settlement price lies below the strike.
            const bool put = l.trimmed(13).startsWith(QLatin1Char('P'), Qt::CaseInsensitive);
            // With strike 100, a put settled at 80 and a call settled at 120 both give 20. A put
            // settled at 120 gives -20; the sign is kept.
            const db::Decimal price = put ? strike - settle : settle - strike;
            // PRICE is numeric(14,4), which leaves ten digits before the point. Strike and
            // settlement are each checked on their own, but their difference can still be too
            // large.
            if ((price < 0 ? -price : price) >= db::Decimal(10000000000LL))
                refuseLine(l, 33, QStringLiteral("settlement price"), QStringLiteral("the price is out of range"));
            // The values must follow the order of the column list given to copyLines.
            row.add(QString::number(l.number))
                .add(trimmedText(l, 6, 15, QStringLiteral("trading member code")))
                .add(trimmedText(l, 8, 10, QStringLiteral("client code")))
                .add(trimmedText(l, 9, 6, QStringLiteral("instrument type")))
                .add(trimmedText(l, 10, 20, QStringLiteral("symbol")))
                .add(expiry)
                .add(db::decimalToText(strike))
                .add(rawText(l, 13, 2, QStringLiteral("option type")))
                .add(name)
                .add(number(l, 25, Num::Leading, 9, QStringLiteral("short quantity")))
                .add(db::decimalToText(price));
            return true;
        });
    // Refusing before the commit keeps the rows of an earlier import when the file has nothing to
    // put in their place.
    if (pairs == 0)
        refuse(QStringLiteral("The file holds no exercise or assignment line. Nothing has been imported."), ui::Icon::Warning);
    // The cross join doubles each line: a quantity of 50 becomes an AS row of +50 for the client
    // and an EX row of -50 for the clearing member, at the same price. Sorting by LINE and N keeps
    // the pairs in file order, AS first.
    db::execute(ctx.db,
                QStringLiteral("INSERT INTO %1 (TRADE_DATE, TRADENO, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, "
                               "STRIKEPRICE, OPTIONTYPE, SECURITYNAME, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, TRN_QTY, TRADEPRICE, "
                               "NETPRICE, CLIENTCODE, TRN_SLNO, ORGCLIENTID, TRN_BROK, BROKROUND, EXCHANGE, ROWSOURCE) "
                               "SELECT ?, 0, k.STATUS, l.INSTRUMENT_TYPE, l.SYMBOL, l.EXPIRYDATE, l.STRIKEPRICE, l.OPTIONTYPE, "
                               "l.SECURITYNAME, 'RL', '3', '01', k.SIGN * l.QTY, l.PRICE, l.PRICE, "
                               "CASE k.STATUS WHEN 'AS' THEN l.CLIENTCODE ELSE ? END, nextval('%2'), l.ORGCLIENTID, 0, 0, ?, ? "
                               "FROM pg_temp.EXAS_LINES l CROSS JOIN (VALUES ('AS', 1, 1), ('EX', -1, 2)) AS k (STATUS, SIGN, N) "
                               "ORDER BY l.LINE, k.N")
                    .arg(ctx.table("SLBTRNMAST"), ctx.table("SYSDBSEQUENCE")),
                {r.tradeDate, member, kExchange, kExasSource});
    tx.commit();
    return pairs;
}

}  // namespace posting
