/*
 * Holds the fixed list of report types and stores their footer texts in REPORTMSGFO. On a database
 * without that table, ensureReportMessageTable has to run before the first read or save.
 */
#include "reports/accounts/report_messages.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace accounts {

const QStringList& reportMessageTypes() {
    // The order matters to the window, which opens on the first type.
    static const QStringList types{QStringLiteral("Financial Ledger"), QStringLiteral("Margin"), QStringLiteral("Email Body")};
    return types;
}

void ensureReportMessageTable() {
    const common::Session& s = common::session();
    schema::Ddl ddl(s.Con1, s.user);
    ddl.ensureTable(QStringLiteral("REPORTMSGFO"), QStringLiteral("(REPORTTYPE varchar(50), REPORTFOOTER varchar(1000))"));
}

QString reportFooter(const QString& type) {
    const common::Session& s = common::session();
    // The table has no key: "first" is the row the server reads first, as the window always showed.
    return db::scalar(s.Con1, QStringLiteral("SELECT REPORTFOOTER FROM %1 WHERE REPORTTYPE = ? LIMIT 1").arg(s.table("REPORTMSGFO")),
                      {type})
        .toString();
}

void saveReportFooter(const QString& type, const QString& footer) {
    if (footer.isEmpty())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Report Message is Missing"), ui::Icon::Information);
    // The length is counted in code points, as varchar counts it: an emoji takes two units in a
    // QString but is one character here.
    if (footer.toUcs4().size() > kFooterLength)
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The Report Message may hold at most %1 characters.").arg(kFooterLength),
                              ui::Icon::Information);
    const common::Session& s = common::session();
    const QString table = s.table(QStringLiteral("REPORTMSGFO"));
    db::Transaction tx(s.Con1);
    // Without the lock, two first saves of a type could both update no row and both insert one, as
    // no key prevents it.
    common::lockRun(s.Con1, s.user, QStringLiteral("REPORTMSGFO|") + type);
    // The update reaches every row of the type, so duplicates end up with the same text and the
    // LIMIT 1 read finds it in whichever comes first.
    if (db::execute(s.Con1, QStringLiteral("UPDATE %1 SET REPORTFOOTER = ? WHERE REPORTTYPE = ?").arg(table), {footer, type}) == 0)
        db::execute(s.Con1, QStringLiteral("INSERT INTO %1 (REPORTTYPE, REPORTFOOTER) VALUES (?, ?)").arg(table), {type, footer});
    tx.commit();
}

}  // namespace accounts
