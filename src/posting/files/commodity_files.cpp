/*
 * Loads three kinds of commodity file into their tables: daily margins, deliveries and additional
 * margins. Each import checks its input first, then opens a transaction, takes the import hold for
 * its table and day, and copies the file line by line through a callback that fills one row. The
 * two margin imports delete the day's rows before copying, so a repeated import replaces them,
 * while the delivery import refuses a file already loaded. A file that yields no row is refused
 * before the commit, so the deletion is not committed either.
 */
#include "posting/files/commodity_files.h"

#include <QHash>

#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace posting {

void ensureDailyMarginTable(const FileContext& ctx) {
    schema::Ddl ddl(ctx.db, ctx.owner);
    ddl.ensureTable(QStringLiteral("DLYMGN"),
                    QStringLiteral("(MDATE date, INSTRUMENT_TYPE varchar(6), SYMBOL varchar(10), EXPIRYDATE date, "
                                   "INITMARGIN numeric(14,2), EXPMARGIN numeric(14,2), PREEXP numeric(14,2), "
                                   "TOTMARGIN numeric(14,2), ADDMARGL numeric(14,2), ADDMARGS numeric(14,2))"));
}

// mid() counts from 0, so 7 and 8 mean characters 8 to 15 of the name without its folder:
// "MARGIN_05032024.csv" gives 05032024, 5 March 2024.
QDate dailyMarginDate(const QString& path) {
    return fileDate(QStringView(fileNameOf(path)).mid(7, 8), DateForm::DayMonthYear);
}

// The day comes from the file name alone and goes into each row as MDATE, so a renamed file would
// load under another date. Returns the number of rows loaded.
qint64 importDailyMargin(const FileContext& ctx, const DailyMarginRequest& r) {
    if (!fileExists(r.file))
        throw common::Refusal(QStringLiteral("Information"), r.file.trimmed() + QStringLiteral("doesn't exist"),
                              ui::Icon::Information, r.fileBox);
    const QDate day = dailyMarginDate(r.file);
    if (!day.isValid())
        refuse(QStringLiteral("The file name %1 does not carry the margin date as ddmmyyyy in its characters 8 to 15.")
                   .arg(fileNameOf(r.file)),
               ui::Icon::Warning);
    ensureDailyMarginTable(ctx);
    db::Transaction tx(ctx.db);
    holdImport(ctx, QStringLiteral("DLYMGN"), QString(), day);
    // Clears the whole day whatever the instrument, so the file must hold the complete day.
    db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE MDATE = ?").arg(ctx.table("DLYMGN")), {day});
    LineFile file(r.file.trimmed());
    file.next();  // the heading
    // The pre-expiry margin, where the file has one, is field 7 and pushes the later fields on by
    // one. With it the total is field 8 and the additional margins are 9 and 10; without it they
    // are 7, 8 and 9.
    const int total = r.preExpiry ? 8 : 7;
    const qint64 rows = copyLines(
        ctx, QStringLiteral("DLYMGN"),
        {"MDATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "INITMARGIN", "EXPMARGIN", "PREEXP", "TOTMARGIN", "ADDMARGL",
         "ADDMARGS"},
        file, [&](const FileLine& l, CopyRow& row) {
            requireFields(l, total);
            // requireFields has made sure of the fields up to the total, so only the two
            // additional margins can be absent; they then come out as an empty string instead of a
            // refusal.
            auto margin = [&](int f, const char* what) {
                return f <= l.size() ? number(l, f, Num::PlainOrEmpty, 12, QLatin1String(what)) : QString();
            };
            row.add(day)
                .add(trimmedText(l, 2, 6, QStringLiteral("instrument type")))
                .add(trimmedText(l, 3, 10, QStringLiteral("symbol")));
            // An instrument without an expiry gets a null date; any other text has to read as a
            // date.
            if (l.trimmed(4).isEmpty()) row.null();
            else row.add(date(l, 4, DateForm::DayFirst, QStringLiteral("expiry date")));
            row.add(margin(5, "initial margin")).add(margin(6, "expiry margin"));
            row.add(r.preExpiry ? margin(7, "pre-expiry margin") : QString());
            row.add(margin(total, "total margin")).add(margin(total + 1, "additional margin, long"))
                .add(margin(total + 2, "additional margin, short"));
            return true;
        });
    if (rows == 0) refuseEmpty();
    tx.commit();
    return rows;
}

// The date checks hold for deleting as well as importing. Deleting ends early and needs no file,
// and only an import is held to NCDEX.
DeliveryOutcome importDelivery(const FileContext& ctx, const DeliveryRequest& r) {
    if (!r.reportDate.isValid()) refuse(QStringLiteral("Report Date Missing!"), ui::Icon::Warning);
    if (!r.expiryDate.isValid()) refuse(QStringLiteral("Expiry Date Missing!"), ui::Icon::Warning);
    if (r.reportDate > r.expiryDate) throw common::Refusal(QString(), QStringLiteral("Report Date Must Be Lower Or Equal Than Expiry Date"));
    const QString exchange = r.exchange.trimmed();
    const QString t = ctx.table("CODELIVERY");
    DeliveryOutcome out;
    if (r.deleteOnly) {
        db::Transaction tx(ctx.db);
        holdImport(ctx, QStringLiteral("CODELIVERY"), exchange, r.reportDate);
        out.rows = db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE REPORTDATE = ? AND EXPDATE = ? AND EXCHANGE = ?").arg(t),
                               {r.reportDate, r.expiryDate, exchange});
        tx.commit();
        out.message = QStringLiteral("Delivery Deleted");
        return out;
    }
    if (exchange != kNcdex) refuse(QStringLiteral("Only NCDEX Delivery Files can be Imported!"));
    if (!fileExists(r.file)) throw common::Refusal(QString(), QStringLiteral("File Doesn't Exist"), ui::Icon::Critical);

    LineFile file(r.file.trimmed());
    // The first line is data here, not a heading to skip: it carries the report date, settlement
    // type and settlement number that go into every row. copyLines then goes on from the second
    // line.
    if (!file.next()) refuseEmpty();
    const FileLine& head = file.line();
    const QDate fileDay = fileDate(head.trimmed(3), DateForm::DayMonthYear);
    if (fileDay != r.reportDate) throw common::Refusal(QString(), QStringLiteral("File Doesn't Belongs To Given Date"));
    // Kept as strings of their own because they are still needed while copyLines moves through the
    // later lines.
    const QString settType = trimmedText(head, 4, 10, QStringLiteral("settlement type")).toString();
    const QString settNo = trimmedText(head, 5, 10, QStringLiteral("settlement number")).toString();
    // A settlement number already stored for this day stops the import; nothing is replaced, so
    // the earlier rows have to be deleted first.
    if (db::exists(ctx.db, QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = ? AND EXPDATE = ?").arg(t), {settNo, fileDay}))
        throw common::Refusal(QString(), QStringLiteral("File Previously Imported"));

    // The contracts expiring on the file's day, the first row of a symbol where there are several.
    struct Contract {
        db::Decimal multiplier;
        QString mktLot, delvLot;
    };
    QHash<QString, Contract> contracts;
    db::Query c(ctx.db, QStringLiteral("SELECT SYMBOL, COMULTIPLIER, MKTLOT, DELVLOT FROM %1 WHERE EXPIRYDATE = ? ORDER BY ctid")
                            .arg(ctx.table("COCONTRACTS")),
                {fileDay});
    // insert() would overwrite an earlier entry, so the contains() test is what keeps the first
    // row of a symbol. An empty lot in the contract stays an empty string.
    while (c.next())
        if (!contracts.contains(c.text(0)))
            contracts.insert(c.text(0), {c.dec(1), c.isNull(2) ? QString() : c.text(2), c.isNull(3) ? QString() : c.text(3)});

    db::Transaction tx(ctx.db);
    holdImport(ctx, QStringLiteral("CODELIVERY"), exchange, fileDay);
    out.rows = copyLines(
        ctx, QStringLiteral("CODELIVERY"),
        {"RECORDTYPE", "DELVRECVNO", "SYMBOL", "WAREHOUSEID", "ISIN", "DELVQTY", "RECVQTY", "DELV_VALUE", "RECV_VALUE",
         "EXCHANGE", "REPORTDATE", "EXPDATE", "BALQTY", "DELVPRICE", "SETTNO", "SETTLETYPE", "MULTIPLIER", "MKTLOT", "DELVLOT"},
        file, [&](const FileLine& l, CopyRow& row) {
            requireFields(l, 8);
            const QString symbol = trimmedText(l, 2, 20, QStringLiteral("symbol")).toString();
            const auto contract = contracts.constFind(symbol);
            // Returning false leaves the line out without stopping the import; its number is kept
            // for the closing message.
            if (contract == contracts.constEnd()) {
                out.unmatched.append(l.number);
                return false;
            }
            const QString delvQty = number(l, 5, Num::Plain, 10, QStringLiteral("delivery quantity"));
            const QString recvQty = number(l, 6, Num::Plain, 10, QStringLiteral("receipt quantity"));
            const QString delvValue = number(l, 7, Num::Plain, 12, QStringLiteral("delivery value"));
            const QString recvValue = number(l, 8, Num::Plain, 12, QStringLiteral("receipt value"));
            // A line counts as a delivery if its delivery quantity is not 0, otherwise as a
            // receipt. The result is stored as BALQTY and also divides the value below.
            const db::Decimal balance = db::decimalFromText(delvQty) != 0 ? db::decimalFromText(delvQty) : db::decimalFromText(recvQty);
            // This check and the next keep the two divisors of the price from being 0.
            if (balance == 0) refuseLine(l, 5, QStringLiteral("delivery quantity"), QStringLiteral("both quantities are 0"));
            if (contract->multiplier == 0)
                refuseLine(l, 2, QStringLiteral("symbol"), QStringLiteral("the contract of %1 has no multiplier").arg(symbol));
            const db::Decimal value = db::decimalFromText(delvValue) != 0 ? db::decimalFromText(delvValue) : db::decimalFromText(recvValue);
            // Price per unit: with no delivery, a receipt of 50 worth 250000 and a multiplier of
            // 10, 250000 / 50 / 10 gives 500.
            const db::Decimal price = value / balance / contract->multiplier;
            // Compares the size without the sign, so a large negative price is refused as well.
            if ((price < 0 ? -price : price) >= db::Decimal(1000000000000LL))
                refuseLine(l, 7, QStringLiteral("delivery value"), QStringLiteral("the price per unit is out of range"));
            row.add("1")
                .add(trimmedText(l, 1, 20, QStringLiteral("delivery reference")))
                .add(symbol)
                .add(trimmedText(l, 3, 20, QStringLiteral("warehouse")))
                .add(trimmedText(l, 4, 12, QStringLiteral("ISIN")))
                .add(delvQty).add(recvQty).add(delvValue).add(recvValue)
                .add(exchange).add(r.reportDate).add(fileDay)
                .add(db::decimalToText(balance)).add(db::decimalToText(price))
                .add(settNo).add(settType)
                .add(db::decimalToText(contract->multiplier)).add(contract->mktLot).add(contract->delvLot);
            return true;
        });
    // No rows can mean two things: the file had no lines to load, or none of its symbols had a
    // contract. The unmatched list tells them apart.
    if (out.rows == 0) {
        if (out.unmatched.isEmpty()) refuseEmpty();
        refuse(QStringLiteral("No line of the file has a contract expiring on %1. Nothing has been imported.")
                   .arg(fileDay.toString(QStringLiteral("dd-MM-yyyy"))),
               ui::Icon::Warning);
    }
    tx.commit();
    out.message = QStringLiteral("Import Successfully Completed");
    // Skipped lines do not undo the import; the others are already committed, and the message
    // lists the numbers to look up.
    if (!out.unmatched.isEmpty()) {
        QStringList numbers;
        for (qint64 n : out.unmatched) numbers << QString::number(n);
        out.message += QStringLiteral("\nLines without a contract expiring on %1 were not imported: %2")
                           .arg(fileDay.toString(QStringLiteral("dd-MM-yyyy")), numbers.join(QStringLiteral(", ")));
    }
    return out;
}

// The result is the number of rows removed when deleting, and the number loaded otherwise.
qint64 importAdditionalMargin(const FileContext& ctx, const AdditionalMarginRequest& r) {
    if (!r.date.isValid()) refuse(QStringLiteral("Invalid or Blank Date."));
    // The file matters only for an import, so a deletion works with an empty file box.
    if (!r.deleteOnly && !fileExists(r.file)) refuse(QStringLiteral("Missing or Invalid File!"));
    const QString t = ctx.table("ADDMARGIN");
    db::Transaction tx(ctx.db);
    holdImport(ctx, QStringLiteral("ADDMARGIN"), kNcdex, r.date);
    // Runs in both cases: it is the whole job of a deletion and makes room for the new rows of an
    // import.
    const int deleted = db::execute(ctx.db, QStringLiteral("DELETE FROM %1 WHERE WDATE = ?").arg(t), {r.date});
    if (r.deleteOnly) {
        tx.commit();
        return deleted;
    }
    LineFile file(r.file.trimmed());
    file.next();  // the heading
    const qint64 rows = copyLines(ctx, QStringLiteral("ADDMARGIN"), {"EXCHANGE", "WDATE", "INSTRUMENT_TYPE", "SYMBOL", "ACTUALCODE", "MARGIN"},
                                  file, [&](const FileLine& l, CopyRow& row) {
                                      requireFields(l, 7);
                                      // Checks each line against the requested date, so a file of
                                      // another day is refused instead of being stored under this
                                      // one.
                                      requireDay(l, 1, DateForm::DayMonYear, r.date, QStringLiteral("margin date"));
                                      row.add(kNcdex).add(r.date)
                                          .add(rawText(l, 4, 6, QStringLiteral("instrument type")))
                                          .add(rawText(l, 5, 20, QStringLiteral("symbol")))
                                          .add(rawText(l, 6, 10, QStringLiteral("code")))
                                          .add(number(l, 7, Num::Plain, 12, QStringLiteral("additional margin")));
                                      return true;
                                  });
    // Refused before the commit, so a file with only a heading does not wipe the rows the day
    // already had.
    if (rows == 0) refuseEmpty();
    tx.commit();
    return rows;
}

}  // namespace posting
