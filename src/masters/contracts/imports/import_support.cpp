#include "masters/contracts/imports/import_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>
#include <stdexcept>

#include "common/session.h"
#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace contracts {

ImportContext sessionContext(QWidget* parent) {
    ImportContext c;
    c.db = common::session().Con1;
    c.owner = common::session().user;
    c.parent = parent;
    return c;
}

bool fileExists(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QFileInfo f(path);
    return f.exists() && f.isFile();
}

QDate boxDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy")); }

qint64 refuse(const ImportContext& ctx, const LineError& e) {
    ui::message(ctx.parent, QStringLiteral("Validate"), e.text(), ui::Icon::Warning);
    return -1;
}

qint64 refuseEmpty(const ImportContext& ctx) {
    ui::message(ctx.parent, QStringLiteral("Validate"),
                QStringLiteral("The file holds nothing to import. Nothing was changed."), ui::Icon::Warning);
    return -1;
}

qint64 refuseWith(const ImportContext& ctx, const QString& title, const QString& text, ui::Icon icon) {
    ui::message(ctx.parent, title, text, icon);
    return -1;
}

namespace {

QString fieldName(int pos, const QString& what) { return QStringLiteral("field %1 (%2)").arg(pos + 1).arg(what); }

// The field, refused when it holds a control character.
QStringView checkedField(const TextLine& l, int pos, const QString& what) {
    if (l.controlField() == pos)
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("it holds a control character")};
    return l.field(pos);
}

// Digits before the point, leading zeros and the sign left out.
int integerDigits(QStringView number) {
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
    if (t.isEmpty() && emptyAllowed) return t;
    if (!isNumberText(t))
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a number").arg(t)};
    if (maxIntegerDigits > 0 && integerDigits(t) > maxIntegerDigits)
        throw LineError{l.number, fieldName(pos, what),
                        QStringLiteral("\"%1\" has more than %2 digits before the point").arg(t).arg(maxIntegerDigits)};
    return t;
}

QStringView requireWhole(const TextLine& l, int pos, const QString& what, int maxDigits) {
    const QStringView t = checkedField(l, pos, what).trimmed();
    bool digits = !t.isEmpty();
    for (QChar c : t) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits) throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a whole number").arg(t)};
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

QString namePart(const TextLine& l, int pos, const QString& what, Blanks blanks, bool required) {
    const QStringView f = checkedField(l, pos, what);
    QString t = blanks == Blanks::Trimmed ? f.trimmed().toString() : f.toString().remove(QLatin1Char(' '));
    if (required && t.isEmpty()) throw LineError{l.number, fieldName(pos, what), QStringLiteral("it is empty")};
    for (QChar c : t) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" holds a quote or a backslash").arg(t)};
    }
    return t;
}

QString instrumentType(const TextLine& l, int pos, Blanks blanks) {
    const QString what = QStringLiteral("instrument type");
    const QString t = namePart(l, pos, what, blanks, true);
    if (t.size() != 6)
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not six characters").arg(t)};
    return t.toUpper();
}

QString optionType(const TextLine& l, int pos, Blanks blanks) {
    const QString what = QStringLiteral("option type");
    const QString t = namePart(l, pos, what, blanks);
    if (t.size() > 2)
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is longer than 2 characters").arg(t)};
    return t;
}

void requireNameFits(const TextLine& l, const QString& name) {
    if (name.size() > 30)
        throw LineError{l.number, QStringLiteral("contract name"), QStringLiteral("\"%1\" is longer than 30 characters").arg(name)};
}

QString leadingField(const TextLine& l, int pos, const QString& what, int maxIntegerDigits) {
    const QString n = leadingNumberText(checkedField(l, pos, what));
    if (integerDigits(n) > maxIntegerDigits)
        throw LineError{l.number, fieldName(pos, what),
                        QStringLiteral("\"%1\" has more than %2 digits before the point").arg(n).arg(maxIntegerDigits)};
    return n;
}

QString isoDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

qint64 streamRows(const ImportContext& ctx, const QString& table, const QStringList& columns, const NextRow& next) {
    std::optional<LineError> lineError;
    std::optional<Refusal> refusal;
    try {
        return db::copyIn(ctx.db, table, columns, [&](QStringList& row) {
            try {
                return next(row);
            } catch (const LineError& e) {
                lineError = e;
            } catch (const Refusal& e) {
                refusal = e;
            }
            throw std::runtime_error("the import refused the file");  // ends the COPY
        });
    } catch (const db::DbError&) {
        if (lineError) throw *lineError;
        if (refusal) throw *refusal;
        throw;
    }
}

WorkTable::WorkTable(const ImportContext& ctx, const QString& name, const QString& columns) : db_(ctx.db), name_(name) {
    db::execute(db_, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(name_));
    db::execute(db_, QStringLiteral("CREATE TEMP TABLE %1 %2").arg(name_, columns));
}

WorkTable::~WorkTable() {
    try {
        db::execute(db_, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(name_));
    } catch (const std::exception&) {
        // The table ends with the session in any case.
    }
}

qint64 dailyPriceCount(const ImportContext& ctx, const QDate& day, const QString& exchange) {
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

// The key is the one every loader run takes for the same table, so that two runs on one table
// of one schema exclude each other (advisory locks of a session nest).
StagingHold::StagingHold(const ImportContext& ctx, const QString& table) : db_(ctx.db) {
    key_ = {QStringLiteral("loader:") + ctx.owner.toUpper(), table.toUpper()};
    held_ = db::scalar(db_, "SELECT pg_try_advisory_lock(hashtext(?), hashtext(?))", key_).toBool();
}

StagingHold::~StagingHold() {
    if (!held_) return;
    try {
        db::execute(db_, "SELECT pg_advisory_unlock(hashtext(?), hashtext(?))", key_);
    } catch (const std::exception&) {
        // The lock ends with the session in any case.
    }
}

namespace {

// The fields the control file names. The loader stages every field it is given, so the list
// ends with the last field that is read after the load; the fields in between are staged too.
QList<loader::Field> stagedFields(const StagingSpec& spec) {
    qsizetype last = -1;
    for (qsizetype i = 0; i < spec.fields.size(); ++i)
        if (spec.read.contains(spec.fields[i].column, Qt::CaseInsensitive)) last = i;
    return spec.fields.mid(0, last + 1);
}

// The first record the loader rejected, and why. Read from this run's own log, which no other
// run writes, until the loader's result carries it.
QString firstRejected(const loader::Result&, const QString& ownLog) {
    QStringList lines;
    try {
        lines = files::readAnsiLines(ownLog);
    } catch (const files::FileError&) {
        return {};
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("Record "))) continue;
        const QString why = i + 1 < lines.size() ? lines[i + 1] : QString();
        return lines[i] + (why.isEmpty() ? QString() : QStringLiteral(" ") + why);
    }
    return {};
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
    for (int n = 2; n <= 11; ++n) f << loader::Field{QStringLiteral("TEMP%1").arg(n)};
    f << loader::Field{"closprice", false} << loader::Field{"TEMP12"} << loader::Field{"TEMP13"};
    return f;
}

StagingLoad::StagingLoad(const ImportContext& ctx, StagingSpec spec)
    : ctx_(ctx), spec_(std::move(spec)), hold_(ctx, spec_.table) {}

qint64 StagingLoad::load(const QString& dataFile, const LineCheck& check) {
    if (!hold_.held()) {
        ui::message(ctx_.parent, QString(),
                    QStringLiteral("Another workstation is loading %1 now. Try again when its import has finished.").arg(spec_.table),
                    ui::Icon::Information);
        return -1;
    }
    // The lines are checked in a pass of their own until the loader calls the check for each
    // record it reads.
    {
        LineReader in(dataFile);
        while (in.next()) check(in.line());
    }

    loader::Control control;
    control.rowsPerCommit = spec_.rowsPerCommit;
    control.dataFile = QDir::toNativeSeparators(QFileInfo(dataFile).absoluteFilePath());
    control.table = ctx_.table(spec_.table);
    control.when = spec_.when;
    control.fields = stagedFields(spec_);

    // The control file and the log keep their names for the operator; the run reads neither. Its
    // log is written under a name of its own first, so that no other program's run can stand in
    // for it, and takes the operator's name afterwards.
    const QDir folder(files::programFolder());
    const QString controlPath = QDir::toNativeSeparators(folder.filePath(spec_.controlFile));
    const QString logPath = QDir::toNativeSeparators(folder.filePath(spec_.logFile));
    try {
        files::writeAnsiLines(controlPath, loader::controlText(control));
    } catch (const files::FileError&) {
        // Another program's file in the way: the run goes on without the operator's copy.
    }
    QTemporaryFile ownLog(folder.filePath(spec_.logFile + QStringLiteral(".XXXXXX")));
    if (!ownLog.open()) throw files::FileError(("cannot write a log in " + folder.path()).toStdString());
    ownLog.close();
    const loader::Result result = loader::load(ctx_.db, control, controlPath, ownLog.fileName());
    const QString rejected = firstRejected(result, ownLog.fileName());
    QFile::remove(controlPath);
    QFile::remove(logPath);
    QFile::rename(ownLog.fileName(), logPath);

    if (result.completed && result.rejected == 0) return result.loaded;
    ui::message(ctx_.parent, QString(), QStringLiteral("import Aborted"), ui::Icon::None);
    const QString why = rejected.isEmpty() ? result.error : rejected;
    if (!why.isEmpty())
        ui::message(ctx_.parent, QStringLiteral("Validate"), why + QStringLiteral(" Nothing was imported."), ui::Icon::Warning);
    return -1;
}

}  // namespace contracts
