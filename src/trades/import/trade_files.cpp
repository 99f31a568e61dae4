/*
 * Describes the trade file layouts as loader control text, loads a file through such text into a
 * temporary copy of its staging table, and turns what goes wrong into refusals an operator can
 * read. The control lines are both written out beside the program and parsed back into the
 * settings the load runs with. The remaining functions look at the file directly: one cuts its
 * first line into fields, one compares the date there with the day of the import, and one finds a
 * failed line again to quote it.
 */
#include "trades/import/trade_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <stdexcept>

#include "common/refusal.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/loader/loader.h"
#include "trades/import/trade_file_lines.h"

namespace trades {

namespace {

// The table is stored as owner, dot, table; loadIntoSessionTable later cuts it at the first dot to
// find the bare name.
loader::Control controlOf(const QString& dataFile, const QString& owner, const QString& table, const QList<loader::Field>& fields) {
    loader::Control c;
    c.rowsPerCommit = 100;
    c.dataFile = dataFile;
    c.table = owner + QLatin1Char('.') + table;
    c.fields = fields;
    return c;
}

}  // namespace

QStringList sqlfile(const QString& dataFile, const QString& owner) {
    // Columns made with t are loaded through trim(), as the CLIENTCODE line below shows; those
    // made with raw are loaded without it.
    auto t = [](const char* column) { return loader::Field{QString::fromLatin1(column), true}; };
    auto raw = [](const char* column) { return loader::Field{QString::fromLatin1(column), false}; };
    // The order of the list is the layout: a column's place is its field number in the file, so
    // TRADEDATE is field 21 and ORDERDATE field 25. An entry added or dropped in the middle shifts
    // every column after it.
    QStringList lines = loader::controlText(controlOf(dataFile, owner, QStringLiteral("trfoslb"),
                                                      {t("TRADENO"), raw("TRSTATUS"), t("SYMBOL"), t("TEMP1"), t("EXPIRYDATE"), t("TEMP2"),
                                                       t("TEMP3"), t("TEMP4"), t("TEMP5"), t("USERID"), t("TEMP6"), t("BUYSELLIND"),
                                                       raw("QTY"), raw("TRADEPRICE"), t("TEMP7"), t("CLIENTCODE"), t("TMID"), t("TEMP8"),
                                                       t("TEMP9"), t("TEMP10"), raw("TRADEDATE"), t("TEMP11"), raw("ORDERNO"), t("TEMP12"),
                                                       raw("ORDERDATE")}));
    // The client id's line has always carried a blank before its comma; operators compare the file.
    lines.replaceInStrings(QStringLiteral(" CLIENTCODE \"trim(:CLIENTCODE)\","), QStringLiteral(" CLIENTCODE \"trim(:CLIENTCODE)\" ,"));
    return lines;
}

QStringList tr01ControlText(const QString& dataFile, const QString& owner) {
    QList<loader::Field> fields;
    // Here too place is field number: TRADEDATE stands second because the date is field 2. The
    // TEMP columns hold the places of the fields between the named ones and cannot be left out.
    for (const char* c : {"TRD_NO", "TRADEDATE", "TEMP1", "TEMP2", "INSTRUMENT_TYPE", "SYMBOL", "EXPDATE", "STRIKEPRICE", "OPTION_TYPE", "TEMP3",
                          "TMID_BUY", "TMID_SELL", "MKT_RATE", "TRD_TIME", "QTY", "TEMP4", "TEMP5", "TEMP6", "TEMP7", "TEMP8", "TEMP9", "TEMP10",
                          "TEMP11", "TEMP12", "TEMP13", "TEMP14", "TEMP15", "TEMP16", "TEMP17", "TEMP18", "BUY_USERID", "SELL_USERID",
                          "BUY_ORD_NO", "SELL_ORD_NO", "BUY_CLIENT_CODE", "SELL_CLIENT_CODE", "TEMP19", "TEMP20", "TEMP21", "TEMP22", "TEMP23",
                          "TEMP24", "TEMP25", "ORD_TIME"})
        fields << loader::Field{QString::fromLatin1(c), true};
    return loader::controlText(controlOf(dataFile, owner, QStringLiteral("tr01_fo"), fields));
}

QString loadIntoSessionTable(const ImportContext& ctx, const QStringList& controlLines, const loader::Options& options,
                             const std::function<QString(int)>& fieldName, const QString& stem) {
    loader::Control control = loader::parseControl(controlLines);
    // "own.trfoslb" gives "TRFOSLB". Without a dot indexOf returns -1, so mid(0) keeps the whole
    // name.
    const QString table = control.table.mid(control.table.indexOf(QLatin1Char('.')) + 1).toUpper();
    db::quoteIdent(table);
    const QString recordColumn = options.recordColumn.isEmpty() ? QString() : QStringLiteral(", %1 bigint").arg(options.recordColumn);
    // ON COMMIT DROP ties the table to the caller's transaction: one must already be open, or the
    // table is gone as soon as this statement ends. A second load of the same table in one
    // transaction fails, since the name is taken.
    db::execute(ctx.db, QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2%3) ON COMMIT DROP").arg(table, ctx.table(table), recordColumn));
    // Asked only after the CREATE, because pg_my_temp_schema() is 0 until the session has a
    // temporary table.
    const QString sessionSchema = db::scalar(ctx.db, QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace WHERE oid = pg_my_temp_schema()")).toString();
    control.table = sessionSchema + QLatin1Char('.') + table;

    // The operator's copy of the control file, and a log of this run's own that takes the
    // operator's name once the load has ended, so that no other run's log can stand in for it.
    const QDir folder(files::programFolder());
    const QString controlPath = folder.filePath(stem + QStringLiteral(".sql"));
    const QString logPath = folder.filePath(stem + QStringLiteral(".log"));
    try {
        files::writeAnsiLines(controlPath, controlLines);
    } catch (const files::FileError&) {
        // Another workstation's copy in the way: the load does not read it.
    }
    // open() creates the file under a unique name, and closing it keeps that name for the loader
    // to write to. The destructor deletes whatever still bears the name, so the log survives only
    // by being renamed.
    QTemporaryFile ownLog(folder.filePath(stem + QStringLiteral(".log.XXXXXX")));
    if (!ownLog.open()) throw files::FileError(("cannot write a log in " + folder.path()).toStdString());
    ownLog.close();
    loader::Options stopAtReject = options;
    stopAtReject.stopAtFirstReject = true;  // one rejected line refuses the file
    const auto moveLog = [&] {
        QFile::remove(controlPath);
        // QFile::rename does not overwrite, so the previous run's log has to go first.
        QFile::remove(logPath);
        QFile::rename(ownLog.fileName(), logPath);
    };
    loader::Result r;
    try {
        r = loader::load(ctx.db, control, controlPath, ownLog.fileName(), stopAtReject);
    } catch (...) {
        // A load that throws leaves its log under the operator's name too, before the error
        // travels on.
        moveLog();
        throw;
    }
    moveLog();

    if (!r.completed) throw loader::LoaderError(r.error.toStdString());
    if (r.rejected > 0) {
        const loader::Rejected& first = r.firstReject;
        // The loader counts fields from 0, refusals from 1: its 12 is shown as field 13. A reject
        // tied to no field (-1) becomes 0, and the test below then leaves the name empty instead
        // of indexing the list.
        const int field = first.field + 1;
        const QString name = field < 1 ? QString() : fieldName ? fieldName(field) : control.fields[first.field].column.toLower();
        const TradeLineError e(first.record, field, name, first.reason.size() > 200 ? first.reason.left(200) + QStringLiteral("...") : first.reason);
        throw common::Refusal(QString(), QStringLiteral("import Aborted\n\n%1\n\n%2").arg(e.text(), lineExcerpt(first.text)), ui::Icon::None);
    }
    // The alias resolves only on this connection, and the table lasts only until the transaction
    // ends.
    return QStringLiteral("pg_temp.") + table;
}

// Never returns normally. The error knows only the line's number, so the file is read again up to
// it; if it cannot be opened or is shorter than that, the refusal goes out with an empty excerpt.
void refuseTradeLine(const TradeLineError& e, const QString& path) {
    QString line;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly))
        for (qint64 n = 1; !in.atEnd() && n <= e.line; ++n) {
            QByteArray bytes = in.readLine();
            if (n < e.line) continue;
            while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
            line = files::fromWindows1252(bytes);
        }
    throw lineRefusal(e, line);
}

QStringList firstLineFields(const QString& path, bool quoted) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot open the trade file " + path + ": " + in.errorString()).toStdString());
    QByteArray line = in.readLine();
    // Tested before the line end is cut off, so only a file with no bytes to read counts as empty;
    // a blank first line passes and yields empty text.
    if (line.isEmpty()) throw std::runtime_error(("the trade file " + path + " is empty").toStdString());
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QString text = files::fromWindows1252(line);
    // The plain split cuts at commas inside quotes as well and keeps the quote marks, so the
    // caller must choose the way that fits the layout.
    return quoted ? loader::splitLine(text) : text.split(QLatin1Char(','));
}

void checkFileDate(const QStringList& firstLine, int field, const QDate& tradeDate) {
    const QString name = field == 24 ? QStringLiteral("order date") : QStringLiteral("trade date");
    // Fields count from 1. This test also keeps the index below within the list.
    if (firstLine.size() < field) throw TradeLineError(1, field, name, QStringLiteral("missing: the line has %1 fields").arg(firstLine.size()));
    // Eleven characters hold a date like "16-DEC-2026", so a time written after it is dropped:
    // "16-DEC-2026 10:15:00" is read as that day.
    const QString text = firstLine[field - 1].trimmed().left(11);
    QDate day;
    if (!common::readDateText(text, &day))
        throw TradeLineError(1, field, name, QStringLiteral("%1 does not begin with a date").arg(shownValue(firstLine[field - 1].trimmed())));
    // A readable date of another day means the wrong file was picked, not a bad line, hence a
    // plain message without line or field.
    if (day != tradeDate) throw common::Refusal(QStringLiteral("Message"), QStringLiteral("File Doesn't belong to given date"));
}

}  // namespace trades
