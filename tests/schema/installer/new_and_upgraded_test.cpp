#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "base_company.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"
#include "schema/installer/installer.h"
#include "schema/installer/steps.h"
#include "support/db_fixture.h"

namespace {

class Quiet : public schema::Reporter {
public:
    void stepFailed(schema::Phase, int step, const QString& d) override { failures << QStringLiteral("step %1: %2").arg(step).arg(d); }
    void notice(const QString&, const QString&) override {}
    void finished(int) override {}
    QStringList failures;
};

// The column definitions of "(A varchar(1), B numeric(14,2) DEFAULT 0)", split at the commas
// that are not inside brackets.
QStringList columnDefinitions(const QString& list) {
    QStringList defs;
    QString inner = list.trimmed();
    inner = inner.mid(1, inner.size() - 2);
    int depth = 0, start = 0;
    for (int i = 0; i <= inner.size(); ++i) {
        if (i == inner.size() || (inner.at(i) == QLatin1Char(',') && depth == 0)) {
            defs << inner.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (inner.at(i) == QLatin1Char('(')) {
            ++depth;
        } else if (inner.at(i) == QLatin1Char(')')) {
            --depth;
        }
    }
    return defs;
}

// The columns, types and defaults that the installer's steps give a company in which each object
// is missing when its step comes: the first step that creates or adds a column decides its type
// and default, and each later widening step widens it.
struct ExpectedColumn {
    QString type;
    QString defaultSql;
};
using Expected = QMap<QString, QMap<QString, ExpectedColumn>>;  // table -> column -> definition

Expected expectedShape(const QSet<QString>& copiedTables, QSet<QString>& dropped) {
    Expected e;
    auto add = [&](const QString& table, const QString& column, const QString& type, const QString& defaultSql) {
        if (e[table].contains(column.toUpper())) return;
        e[table].insert(column.toUpper(), {type, defaultSql});
        dropped.remove(table + QLatin1Char('.') + column.toUpper());
    };
    for (const schema::StepRecord& r : schema::stepTable()) {
        if (copiedTables.contains(r.name)) continue;
        switch (r.kind) {
        case 'T':
            if (e.contains(r.name)) break;
            for (const QString& def : columnDefinitions(r.text)) {
                const int blank = def.indexOf(QLatin1Char(' '));
                const QString rest = def.mid(blank + 1);
                const int d = rest.indexOf(QLatin1String(" DEFAULT "));
                add(r.name, def.left(blank), d < 0 ? rest : rest.left(d), d < 0 ? QString() : rest.mid(d + 9));
            }
            break;
        case 'A':
            add(r.name, r.column, r.text, r.defaultSql);
            break;
        case 'M':
            if (e[r.name].contains(r.column)) {
                ExpectedColumn& c = e[r.name][r.column];
                if (const auto wider = schema::widenedType(c.type, r.text)) c.type = *wider;
            } else {
                add(r.name, r.column, r.text, {});
            }
            break;
        case 'D':
            e[r.name].remove(r.column);
            dropped.insert(r.name + QLatin1Char('.') + r.column);
            break;
        default:
            break;
        }
    }
    return e;
}

// One base schema and one installer list: a company made new from the base schema must already
// have every column the installer's steps would give a company of an older shape, with the same
// type and the same default (and no default the steps would not give), so a new and an upgraded
// company do not differ. Tables that a new company receives by a copy of another table are left
// out: their columns come from the source as it is when the copy is made.
class NewAndUpgraded : public testsupport::DbSuite {
protected:
    static inline const QString kNew = QStringLiteral("VELNEW"), kExpected = QStringLiteral("VELEXPECTED");
    static inline QStringList failures;
    static inline QSet<QString> copiedTables;

    // Every column of the owner's tables: "TABLE.COLUMN" -> "type [NOT NULL] [IDENTITY] [DEFAULT x]",
    // with the company's own schema in a default written as {o}.
    static QMap<QString, QString> shapeOf(const QString& owner) {
        db::Query q(db(),
                    "SELECT upper(c.relname), upper(a.attname), pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                    "a.attidentity, coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid), '') "
                    "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                    "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                    "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                    "WHERE n.nspname = lower(?) AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped",
                    {owner});
        QMap<QString, QString> shape;
        while (q.next()) {
            QString d = q.text(5);
            d.replace(kNew.toLower() + QLatin1Char('.'), QStringLiteral("{o}."));
            QString s = q.text(2);
            if (q.value(3).toBool()) s += QStringLiteral(" NOT NULL");
            if (!q.text(4).isEmpty()) s += QStringLiteral(" IDENTITY");
            if (!d.isEmpty()) s += QStringLiteral(" DEFAULT ") + d;
            shape.insert(q.text(0) + QLatin1Char('.') + q.text(1), s);
        }
        return shape;
    }

    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        schematest::makeBaseCompany(db(), kNew);
        if (HasFatalFailure()) return;
        for (const schema::StepRecord& r : schema::stepTable())
            if ((r.kind == 'C' || r.kind == 'K') && !db::tableExists(db(), kNew, r.name)) copiedTables << r.name;
        Quiet reporter;
        schema::StartUpdation(db(), kNew, reporter);
        failures = reporter.failures;
    }
};

TEST_F(NewAndUpgraded, ANewCompanyHasEveryColumnTypeAndDefaultOfTheSteps) {
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    QSet<QString> dropped;
    const Expected expected = expectedShape(copiedTables, dropped);
    // The server writes each expected column as it writes the company's own, in a schema of its own.
    schema::Ddl scratch(db(), kNew);
    db::execute(db(), "CREATE SCHEMA " + kExpected);
    for (auto t = expected.begin(); t != expected.end(); ++t) {
        QStringList defs;
        for (auto c = t.value().begin(); c != t.value().end(); ++c)
            defs << c.key() + QLatin1Char(' ') + c.value().type +
                        (c.value().defaultSql.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + c.value().defaultSql);
        db::execute(db(), scratch.expand(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(kExpected, t.key(), defs.join(", "))));
    }
    const QMap<QString, QString> made = shapeOf(kNew), wanted = shapeOf(kExpected);
    QStringList differ;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const QString have = made.value(it.key(), QStringLiteral("(missing)"));
        if (have != it.value()) differ << QStringLiteral("%1: new company %2, steps %3").arg(it.key(), have, it.value());
    }
    for (const QString& column : dropped)
        if (made.contains(column)) differ << column + QStringLiteral(": dropped by the steps, present in a new company");
    differ.sort();
    EXPECT_TRUE(differ.isEmpty()) << differ.join("\n").toStdString();
}

}  // namespace
