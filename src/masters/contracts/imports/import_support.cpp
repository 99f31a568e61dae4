/*
 * Turns the fields of a line into checked values and moves accepted rows into PostgreSQL, by COPY
 * or through the bulk loader into a staging table. The field checks report by throwing a LineError
 * that names line and field, so an import's row callback needs no error path of its own.
 * streamRows and StagingLoad::load carry that exception past the database layer, and the refusing
 * template turns it into a message and -1. The count and delete helpers take part in whatever
 * transaction the caller has open, and none of them commits.
 */
#include "masters/contracts/imports/import_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <exception>
#include <optional>
#include <stdexcept>

#include "common/session.h"
#include "common/text/number_text.h"
#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace contracts {

// The progress callback, the file box and windowShowsRefusals keep their defaults here, so a
// refusal is shown at once and returned as -1 until a window sets them.
ImportContext sessionContext(QWidget* parent) {
    ImportContext c;
    c.db = common::session().Con1;
    c.owner = common::session().user;
    c.parent = parent;
    return c;
}

// A folder of the given name does not count as a file, and a box of blanks is false before the
// file system is asked.
bool fileExists(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QFileInfo f(path);
    return f.exists() && f.isFile();
}

// Blanks around the text are forgiven. The pattern takes the month as a number and the year with
// four digits, so "15-Mar-2021" gives an invalid date, which callers must test.
QDate boxDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy")); }

// The other refuse functions end here, so the choice between throwing and showing is made in one
// place. When it throws inside a body run by refusing, that template catches the Refusal, calls
// this again and the second throw leaves it. When it shows the message, -1 travels back as an
// ordinary result.
qint64 refuse(const ImportContext& ctx, const common::Refusal& r) {
    if (ctx.windowShowsRefusals) throw r;
    r.show(ctx.parent);
    return -1;
}

qint64 refuse(const ImportContext& ctx, const LineError& e) {
    return refuse(ctx, common::Refusal(QStringLiteral("Validate"), e.text(), ui::Icon::Warning));
}

qint64 refuseEmpty(const ImportContext& ctx) {
    return refuseWith(ctx, QStringLiteral("Validate"), QStringLiteral("The file holds nothing to import. Nothing was changed."),
                      ui::Icon::Warning);
}

qint64 refuseWith(const ImportContext& ctx, const QString& title, const QString& text, ui::Icon icon, QWidget* focus) {
    return refuse(ctx, common::Refusal(title, text, icon, focus));
}

namespace {

// Positions count from 0 in the code and from 1 in messages: position 4 is shown as "field 5".
QString fieldName(int pos, const QString& what) { return QStringLiteral("field %1 (%2)").arg(pos + 1).arg(what); }

// The field, refused when it holds a control character.
QStringView checkedField(const TextLine& l, int pos, const QString& what) {
    // Only the position that the line reports is refused here. A control character in a field that
    // an import does not read is left to requireNoControl, which the importers call for the whole
    // line.
    if (l.controlField() == pos)
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("it holds a control character")};
    return l.field(pos);
}

// Digits before the point, leading zeros and the sign left out.
int integerDigits(QStringView number) {
    // Worked example: in "-0012.50" the sign and two zeros are passed over and "12" gives 2, while
    // "0.75" gives 0. Every character up to the point counts as a digit, so the text must have
    // passed a number check first.
    qsizetype i = 0;
    if (i < number.size() && (number[i] == QLatin1Char('+') || number[i] == QLatin1Char('-'))) ++i;
    while (i < number.size() && number[i] == QLatin1Char('0')) ++i;
    int n = 0;
    while (i < number.size() && number[i] != QLatin1Char('.')) {
        ++i;
        ++n;
    }
    return n;
}

}  // namespace

QString requireText(const TextLine& l, int pos, const QString& what) {
    const QStringView t = checkedField(l, pos, what).trimmed();
    if (t.isEmpty()) throw LineError{l.number, fieldName(pos, what), QStringLiteral("it is empty")};
    return t.toString();
}

QStringView requireNumber(const TextLine& l, int pos, const QString& what, bool emptyAllowed, int maxIntegerDigits) {
    const QStringView t = checkedField(l, pos, what).trimmed();
    // An allowed empty field skips both checks below and is handed on as empty text, which the
    // rows given to COPY use for "none".
    if (t.isEmpty() && emptyAllowed) return t;
    if (!common::readNumber(t.toString()))
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a number").arg(t)};
    // The limit is on significant digits, since leading zeros take no room in a numeric column.
    // With a limit of 12, "000123456789012.5" passes and "1234567890123" is refused.
    if (maxIntegerDigits > 0 && integerDigits(t) > maxIntegerDigits)
        throw LineError{l.number, fieldName(pos, what),
                        QStringLiteral("\"%1\" has more than %2 digits before the point").arg(t).arg(maxIntegerDigits)};
    return t;
}

QStringView requireWhole(const TextLine& l, int pos, const QString& what, int maxDigits) {
    const QStringView t = checkedField(l, pos, what).trimmed();
    // Starting from "not empty" makes an empty field fail as well. The range test takes 0 to 9
    // only, so a sign, a point, an inner blank or a digit of another script is refused.
    bool digits = !t.isEmpty();
    for (QChar c : t) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits) throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a whole number").arg(t)};
    // Leading zeros do not count towards the limit: "0000000050" passes with maxDigits 8.
    if (integerDigits(t) > maxDigits)
        throw LineError{l.number, fieldName(pos, what),
                        QStringLiteral("\"%1\" has more than %2 digits").arg(t).arg(maxDigits)};
    return t;
}

QDate requireDate(const TextLine& l, int pos, const QString& what) {
    const QStringView t = checkedField(l, pos, what);
    const QDate d = readFileDate(t.toString());
    if (!d.isValid()) throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a date").arg(t.trimmed())};
    return d;
}

QDate requireDate(const TextLine& l, int pos, const QString& what, DateForm form) {
    const QStringView raw = checkedField(l, pos, what).trimmed();
    QDate d;
    QString written;
    switch (form) {
        case DateForm::DayMonYear:
            d = namedDate(raw, QLatin1Char('-'), 1, 4);
            written = QStringLiteral("dd-Mon-yyyy");
            break;
        case DateForm::DayMonYY:
            d = namedDate(raw, QLatin1Char('-'), 1, 2);
            written = QStringLiteral("dd-Mon-yy");
            break;
        case DateForm::Compact: {
            // "15-MAR-2021" and "15 MAR 2021" both become "15MAR2021" before they are read.
            // Statements that read the staged text of such a field have to take out the same two
            // characters.
            QString t = raw.toString();
            t.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
            d = namedDate(t, QChar(), 2, 4);
            written = QStringLiteral("DDMONYYYY");
            break;
        }
    }
    if (!d.isValid())
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a date written %2").arg(raw, written)};
    return d;
}

namespace {

// The name part t of field pos, refused when it is empty and required, or holds a quote or a
// backslash.
QStringView checkedNamePart(const TextLine& l, int pos, const QString& what, QStringView t, bool required) {
    // A part that is not required may be empty and passes, because the loop below then has nothing
    // to look at.
    if (required && t.isEmpty()) throw LineError{l.number, fieldName(pos, what), QStringLiteral("it is empty")};
    for (QChar c : t) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" holds a quote or a backslash").arg(t)};
    }
    return t;
}

// An instrument type has six characters.
QStringView sixCharacters(const TextLine& l, int pos, QStringView t) {
    // The length is taken after the blanks have been dealt with. "FUT STK" is seven characters
    // when only trimmed and is refused, but six when every blank is removed.
    if (t.size() != 6)
        throw LineError{l.number, fieldName(pos, QStringLiteral("instrument type")),
                        QStringLiteral("\"%1\" is not six characters").arg(t)};
    return t;
}

}  // namespace

QString namePart(const TextLine& l, int pos, const QString& what, Blanks blanks, bool required) {
    if (blanks == Blanks::Trimmed) return namePartView(l, pos, what, required).toString();
    // Taking out inner blanks needs a text of its own, which a view into the line cannot give: "M
    // & M" becomes "M&M". The check below is called for its exceptions, and its returned view is
    // not needed.
    const QString t = checkedField(l, pos, what).toString().remove(QLatin1Char(' '));
    checkedNamePart(l, pos, what, t, required);
    return t;
}

QStringView namePartView(const TextLine& l, int pos, const QString& what, bool required) {
    return checkedNamePart(l, pos, what, checkedField(l, pos, what).trimmed(), required);
}

QString instrumentType(const TextLine& l, int pos, Blanks blanks) {
    const QString t = namePart(l, pos, QStringLiteral("instrument type"), blanks, true);
    // Capitals are made after the length check. instrumentTypeView leaves the case as the file has
    // it, so a caller that compares or builds names from the view must raise the case itself.
    return sixCharacters(l, pos, t).toString().toUpper();
}

QStringView instrumentTypeView(const TextLine& l, int pos) {
    return sixCharacters(l, pos, namePartView(l, pos, QStringLiteral("instrument type"), true));
}

QString optionType(const TextLine& l, int pos, Blanks blanks) {
    const QString what = QStringLiteral("option type");
    const QString t = namePart(l, pos, what, blanks);
    // The length is measured after the blanks rule, and an empty option type passes, since the
    // part is not marked as required.
    if (t.size() > 2)
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is longer than 2 characters").arg(t)};
    return t;
}

void requireNameFits(const TextLine& l, const QString& name) {
    // The limit is the width of the CONTNAME columns, varchar(30). A type of six characters and an
    // expiry of nine, such as 25MAR2021, leave 15 characters for the symbol.
    if (name.size() > 30)
        throw LineError{l.number, QStringLiteral("contract name"), QStringLiteral("\"%1\" is longer than 30 characters").arg(name)};
}

QString leadingField(const TextLine& l, int pos, const QString& what, int maxIntegerDigits) {
    // The exchanges' files are read with the blanks inside a number ignored ("1 250.5" is 1250.5).
    const QString n = common::leadingNumber(checkedField(l, pos, what).toString().remove(QLatin1Char(' ')));
    // The digits are counted on the extracted number, so text that follows it in the field has no
    // part in the limit.
    if (integerDigits(n) > maxIntegerDigits)
        throw LineError{l.number, fieldName(pos, what),
                        QStringLiteral("\"%1\" has more than %2 digits before the point").arg(n).arg(maxIntegerDigits)};
    return n;
}

QString isoDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

qint64 streamRows(const ImportContext& ctx, const QString& table, const QStringList& columns, const NextRow& next) {
    // Copies of what next threw are kept here because the exception has to cross copyIn, which
    // reports a failed callback as a DbError. Other kinds of exception from next are not recorded
    // and keep whatever form copyIn gives them.
    std::optional<LineError> lineError;
    std::optional<common::Refusal> refusal;
    try {
        return db::copyIn(ctx.db, table, columns, [&](QStringList& row) {
            try {
                return next(row);
            } catch (const LineError& e) {
                lineError = e;
            } catch (const common::Refusal& e) {
                refusal = e;
            }
            throw std::runtime_error("the import refused the file");  // ends the COPY
        });
    } catch (const db::DbError&) {
        // The recorded refusal goes first, since the DbError is only its consequence. With neither
        // recorded, the error is the database's own and is passed on unchanged.
        if (lineError) throw *lineError;
        if (refusal) throw *refusal;
        throw;
    }
}

WorkTable::WorkTable(const ImportContext& ctx, const QString& name, const QString& columns) : db_(ctx.db), name_(name) {
    // A table left by an earlier import of the same session would make the CREATE fail. The
    // pg_temp prefix keeps the DROP away from a permanent table of the same name. Name and columns
    // are put into the statement as plain text, so they must be fixed texts of the program.
    db::execute(db_, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(name_));
    db::execute(db_, QStringLiteral("CREATE TEMP TABLE %1 %2").arg(name_, columns));
}

WorkTable::~WorkTable() {
    // An exception that leaves a destructor ends the program, and this one also runs while another
    // error is unwinding, so a failed DROP is swallowed.
    try {
        db::execute(db_, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(name_));
    } catch (const std::exception&) {
        // The table ends with the session in any case.
    }
}

qint64 dailyPriceCount(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    // Rows without an exchange count as NFO. The condition must stay the same as in
    // deleteDailyPrices, or the operator would be asked about other rows than those replaced.
    return db::scalar(ctx.db,
                      QStringLiteral("SELECT count(*) FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                          .arg(ctx.table("FODAILYPRICE")),
                      {day, exchangeCode(exchange)})
        .toLongLong();
}

int deleteDailyPrices(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    return db::execute(ctx.db,
                       QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                           .arg(ctx.table("FODAILYPRICE")),
                       {day, exchangeCode(exchange)});
}

// An empty letter and a null EXCHANGE both stand for N, so either spelling finds the same rows.
// deleteSymbolCloses follows the same rule.
qint64 symbolCloseCount(const ImportContext& ctx, const QDate& day, const QString& letter) {
    return db::scalar(ctx.db,
                      QStringLiteral("SELECT count(*) FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'N') = ?")
                          .arg(ctx.table("FOSYMBOLCLOSPRICE")),
                      {day, letter.isEmpty() ? QStringLiteral("N") : letter})
        .toLongLong();
}

int deleteSymbolCloses(const ImportContext& ctx, const QDate& day, const QString& letter) {
    return db::execute(ctx.db,
                       QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'N') = ?")
                           .arg(ctx.table("FOSYMBOLCLOSPRICE")),
                       {day, letter.isEmpty() ? QStringLiteral("N") : letter});
}

namespace {

// The fields the control file names: the file's, those not read after the load as fillers.
QList<loader::Field> stagedFields(const StagingSpec& spec) {
    QList<loader::Field> fields = spec.fields;
    // Case is ignored because the field lists write "wdate" where the read lists write "WDATE". A
    // column left out of read becomes a filler and its value never reaches the table.
    for (loader::Field& f : fields) f.filler = !spec.read.contains(f.column, Qt::CaseInsensitive);
    return fields;
}

// The first record the loader rejected, and why.
QString firstRejected(const loader::Result& result) {
    // Record 0 means that nothing was rejected.
    if (result.firstReject.record == 0) return {};
    return result.firstReject.heading + QStringLiteral(" ") + result.firstReject.reason;
}

}  // namespace

QList<loader::Field> trimmedFields(std::initializer_list<const char*> columns) {
    QList<loader::Field> f;
    for (const char* c : columns) f << loader::Field{QString::fromLatin1(c)};
    return f;
}

QList<loader::Field> fCn01Fields() {
    QList<loader::Field> f = {{"wdate"},       {"instrument_type"}, {"SYMBOL"}, {"EXPIRYDATE"},
                              {"STRIKEPRICE"}, {"OPTIONTYPE"},      {"TEMP1"},  {"lotsize", false}};
    // TEMP2 to TEMP11 take positions 8 to 17 counted from 0, so TEMP11 is the field 17 that the
    // line check reads as the second rate, and closprice follows at 18. Adding or dropping a name
    // here would shift both against that check.
    for (int n = 2; n <= 11; ++n) f << loader::Field{QStringLiteral("TEMP%1").arg(n)};
    f << loader::Field{"closprice", false} << loader::Field{"TEMP12"} << loader::Field{"TEMP13"};
    return f;
}

StagingLoad::StagingLoad(const ImportContext& ctx, StagingSpec spec)
    : ctx_(ctx), spec_(std::move(spec)), hold_(ctx.db, ctx.owner, spec_.table) {}

loader::RecordHook checking(LineCheck check) {
    // The record number becomes the line number shown in a refusal. The check objects by throwing,
    // so the hook itself has no reason to return.
    return [check = std::move(check)](qint64 record, QList<QStringView>& fields) {
        check(TextLine(static_cast<int>(record), fields));
        return QString();
    };
}

qint64 StagingLoad::load(const QString& dataFile, const LineCheck& check) { return load(dataFile, checking(check)); }

qint64 StagingLoad::load(const QString& dataFile, const loader::RecordHook& hook) {
    // The lock is taken in the constructor and tested only here, before any file is written, so a
    // busy table leaves the program folder as it was.
    if (!hold_.held()) {
        ui::message(ctx_.parent, QString(),
                    QStringLiteral("Another workstation is loading %1 now. Try again when its import has finished.").arg(spec_.table),
                    ui::Icon::Information);
        return -1;
    }
    loader::Control control;
    control.rowsPerCommit = spec_.rowsPerCommit;
    control.dataFile = QDir::toNativeSeparators(QFileInfo(dataFile).absoluteFilePath());
    control.table = ctx_.table(spec_.table);
    control.when = spec_.when;
    control.fields = stagedFields(spec_);

    // The control file and the log keep their names for the operator; the run reads neither. Its
    // log is written under a name of its own first, so that another program's file of that name
    // can neither stop the run nor mix into its log, and takes the operator's name afterwards.
    const QDir folder(files::programFolder());
    const QString controlPath = QDir::toNativeSeparators(folder.filePath(spec_.controlFile));
    const QString logPath = QDir::toNativeSeparators(folder.filePath(spec_.logFile));
    try {
        files::writeAnsiLines(controlPath, loader::controlText(control));
    } catch (const files::FileError&) {
        // Another program's file in the way: the run goes on without the operator's copy.
    }
    // The temporary log lies in the same folder as the final one, so taking the operator's name is
    // a plain rename.
    QTemporaryFile ownLog(folder.filePath(spec_.logFile + QStringLiteral(".XXXXXX")));
    if (!ownLog.open()) throw files::FileError(("cannot write a log in " + folder.path()).toStdString());
    ownLog.close();
    loader::Options options;
    options.stopAtFirstReject = true;  // a rejected record aborts the import: nothing after it counts
    options.onRecord = hook;
    loader::Result result;
    std::exception_ptr refused;  // the check's, thrown on once the files are in place
    try {
        result = loader::load(ctx_.db, control, controlPath, ownLog.fileName(), options);
    } catch (...) {
        // Whatever the run throws is held back, so that the log gets its final name after a
        // refused file too.
        refused = std::current_exception();
    }
    QFile::remove(controlPath);
    // QFile::rename does not replace an existing file, so the log of the previous run has to go
    // first.
    QFile::remove(logPath);
    QFile::rename(ownLog.fileName(), logPath);
    if (refused) std::rethrow_exception(refused);

    // Both conditions are needed: a run that ended early or rejected a single record counts as no
    // import.
    if (result.completed && result.rejected == 0) return result.loaded;
    ui::message(ctx_.parent, QString(), QStringLiteral("import Aborted"), ui::Icon::None);
    const QString rejected = firstRejected(result);
    // The reason of a rejected record tells the operator more than the run's general error, which
    // is used only when no record was rejected.
    const QString why = rejected.isEmpty() ? result.error : rejected;
    if (!why.isEmpty())
        ui::message(ctx_.parent, QStringLiteral("Validate"), why + QStringLiteral(" Nothing was imported."), ui::Icon::Warning);
    return -1;
}

}  // namespace contracts
