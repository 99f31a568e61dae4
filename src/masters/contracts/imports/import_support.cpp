#include "masters/contracts/imports/import_support.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

}  // namespace

QString requireText(const TextLine& l, int pos, const QString& what) {
    const QString t = l.field(pos).trimmed();
    if (t.isEmpty()) throw LineError{l.number, fieldName(pos, what), QStringLiteral("it is empty")};
    return t;
}

QString requireNumber(const TextLine& l, int pos, const QString& what, bool emptyAllowed) {
    const QString t = l.field(pos).trimmed();
    if (t.isEmpty() && emptyAllowed) return {};
    db::Decimal v;
    if (!strictNumber(t, &v)) throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a number").arg(t)};
    return decimalText(v);
}

QString requireWhole(const TextLine& l, int pos, const QString& what) {
    static const QRegularExpression re(QStringLiteral(R"(^\d+$)"));
    const QString t = l.field(pos).trimmed();
    if (!re.match(t).hasMatch())
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a whole number").arg(t)};
    return t;
}

QDate requireDate(const TextLine& l, int pos, const QString& what) {
    const QDate d = readFileDate(l.field(pos));
    if (!d.isValid())
        throw LineError{l.number, fieldName(pos, what), QStringLiteral("\"%1\" is not a date").arg(l.field(pos).trimmed())};
    return d;
}

QDate requireDate(const TextLine& l, int pos, const QString& what, DateForm form) {
    static const QRegularExpression dayMonYear(QStringLiteral(R"(^\d{1,2}-[A-Za-z]{3}-\d{4}$)"));
    static const QRegularExpression dayMonYY(QStringLiteral(R"(^\d{1,2}-[A-Za-z]{3}-\d{2}$)"));
    static const QRegularExpression compact(QStringLiteral(R"(^\d{2}[A-Za-z]{3}\d{4}$)"));
    QString t = l.field(pos).trimmed();
    const QRegularExpression* re = &dayMonYear;
    QString written = QStringLiteral("dd-Mon-yyyy");
    if (form == DateForm::DayMonYY) {
        re = &dayMonYY;
        written = QStringLiteral("dd-Mon-yy");
    } else if (form == DateForm::Compact) {
        t.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        re = &compact;
        written = QStringLiteral("DDMONYYYY");
    }
    const QDate d = re->match(t).hasMatch() ? readFileDate(t) : QDate();
    if (!d.isValid())
        throw LineError{l.number, fieldName(pos, what),
                        QStringLiteral("\"%1\" is not a date written %2").arg(l.field(pos).trimmed(), written)};
    return d;
}

void requireNameFits(const TextLine& l, const QString& name) {
    if (name.size() > 30)
        throw LineError{l.number, QStringLiteral("contract name"), QStringLiteral("\"%1\" is longer than 30 characters").arg(name)};
}

QString isoDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

void insertPrices(const ImportContext& ctx, const QString& exchange, const QList<PriceRow>& rows) {
    qsizetype i = 0;
    db::copyIn(ctx.db, ctx.table(QStringLiteral("FODAILYPRICE")),
               {"EXCHANGE", "WDATE", "CONTNAME", "STRIKEPRICE", "CLOSPRICE", "EXPIRYDATE", "OPTIONTYPE", "RATE_OPTION"},
               [&](QStringList& row) {
                   if (i >= rows.size()) return false;
                   const PriceRow& r = rows[i++];
                   row << exchange << isoDate(r.wdate) << r.contractName << r.strike << r.close << isoDate(r.expiry)
                       << r.optionType << r.rateOption;
                   return true;
               });
}

void insertSymbolCloses(const ImportContext& ctx, const QList<SymbolClose>& rows) {
    qsizetype i = 0;
    db::copyIn(ctx.db, ctx.table(QStringLiteral("FOSYMBOLCLOSPRICE")), {"WDATE", "SYMBOL", "CLOSPRICE", "EXCHANGE"},
               [&](QStringList& row) {
                   if (i >= rows.size()) return false;
                   const SymbolClose& r = rows[i++];
                   row << isoDate(r.wdate) << r.symbol << r.close << r.letter;
                   return true;
               });
}

qint64 dailyPriceCount(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    return db::scalar(ctx.db,
                      QStringLiteral("SELECT count(*) FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                          .arg(ctx.table("FODAILYPRICE")),
                      {day, exchange.isEmpty() ? QStringLiteral("NFO") : exchange})
        .toLongLong();
}

int deleteDailyPrices(const ImportContext& ctx, const QDate& day, const QString& exchange) {
    return db::execute(ctx.db,
                       QStringLiteral("DELETE FROM %1 WHERE WDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?")
                           .arg(ctx.table("FODAILYPRICE")),
                       {day, exchange.isEmpty() ? QStringLiteral("NFO") : exchange});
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

// The key is the one the loader run takes for the same table, so the hold and the run are one
// lock of this session (advisory locks of a session nest).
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

QString firstRejectFromLog(const QString& logFile) {
    QStringList lines;
    try {
        lines = files::readAnsiLines(QDir(files::programFolder()).filePath(logFile));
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

void showFirstReject(const ImportContext& ctx, const QString& logFile) {
    const QString why = firstRejectFromLog(logFile);
    if (!why.isEmpty())
        ui::message(ctx.parent, QStringLiteral("Validate"), why + QStringLiteral(" Nothing was imported."), ui::Icon::Warning);
}

}  // namespace contracts
