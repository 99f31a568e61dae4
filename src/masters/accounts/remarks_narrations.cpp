#include "masters/accounts/remarks_narrations.h"

#include <QRegularExpression>

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace accounts {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
QString table(const char* name) { return common::session().table(QLatin1String(name)); }

common::Refusal tooLong(const QString& what, int width, int line) {
    return common::Refusal(QStringLiteral("Validate"),
                           QStringLiteral("%1 in row %2 is longer than %3 characters. Nothing was saved.").arg(what).arg(line).arg(width),
                           ui::Icon::Warning);
}

// The width of a character column (varchar(n)); 0 when it has none.
int columnWidth(const QString& tableName, const QString& column) {
    const QString type = db::columnType(con(), common::session().user, tableName, column);
    const auto m = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

void ensureRemarksTable() {
    schema::Ddl ddl(con(), common::session().user);
    ddl.ensureTable(QStringLiteral("RMKDETAIL"), QStringLiteral("(CLIENTCD varchar(10), REMARKS varchar(20))"));
}

QStringList loadRemarks(const QString& accountCode) {
    QStringList out;
    db::Query q(con(), QStringLiteral("SELECT REMARKS FROM %1 WHERE CLIENTCD = ?").arg(table("RMKDETAIL")), {accountCode});
    while (q.next()) out << q.text(0);
    return out;
}

void saveRemarks(const QString& accountCode, const QStringList& lines) {
    if (accountCode.isEmpty())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("A/c Code is Missing"), ui::Icon::Warning);
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).size() > kRemarkWidth) throw tooLong(QStringLiteral("The remark"), kRemarkWidth, i + 1);
    db::Transaction t(con());
    db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE CLIENTCD = ?").arg(table("RMKDETAIL")), {accountCode});
    for (const QString& l : lines)
        if (!l.isEmpty())
            db::execute(con(), QStringLiteral("INSERT INTO %1 (CLIENTCD, REMARKS) VALUES (?, ?)").arg(table("RMKDETAIL")), {accountCode, l});
    t.commit();
}

QStringList loadNarrations() {
    QStringList out;
    db::Query q(con(), QStringLiteral("SELECT NARRATION FROM %1 WHERE NARRATION IS NOT NULL").arg(table("NARRATION")));
    while (q.next()) out << q.text(0);
    return out;
}

void saveNarrations(const QStringList& lines) {
    const int width = columnWidth(QStringLiteral("NARRATION"), QStringLiteral("NARRATION"));
    for (int i = 0; i < lines.size(); ++i)
        if (width > 0 && lines.at(i).size() > width) throw tooLong(QStringLiteral("The narration"), width, i + 1);
    db::Transaction t(con());
    db::execute(con(), QStringLiteral("DELETE FROM %1").arg(table("NARRATION")));
    for (const QString& l : lines)
        if (!l.isEmpty()) db::execute(con(), QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table("NARRATION")), {l});
    t.commit();
}

}  // namespace accounts
