#include "trades/import/import_context.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

#include <QRegularExpression>
#include <optional>

namespace trades {

ImportContext ImportContext::fromSession() {
    const common::Session& s = common::session();
    ImportContext c;
    c.db = s.Con1;
    c.owner = s.user;
    c.companyName = s.CompanyName;
    c.companyPrefix = s.CompanyPrefix;
    return c;
}

QString ImportContext::table(const QString& name) const { return db::qualified(owner, name); }

void ImportContext::setStatus(const QString& caption) const {
    if (status) status(caption);
}

int questionWaitMs(const QSqlDatabase& db, const QString& owner) {
    if (!db::columnExists(db, owner, QStringLiteral("PARA"), QStringLiteral("QUESTION_WAIT"))) return 5 * 60 * 1000;
    const QString text = db::scalar(db, QStringLiteral("SELECT QUESTION_WAIT FROM %1 WHERE coalesce(trim(QUESTION_WAIT), '') <> '' LIMIT 1")
                                            .arg(db::qualified(owner, QStringLiteral("PARA"))))
                             .toString()
                             .trimmed();
    if (text.isEmpty()) return 5 * 60 * 1000;
    static const QRegularExpression form(QStringLiteral("^(\\d{1,7})\\s*(ms|s|min)?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    const qint64 n = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    const QString unit = m.captured(2).toLower();
    const qint64 ms = unit == QLatin1String("ms") ? n : unit == QLatin1String("min") ? n * 60000 : n * 1000;
    if (ms <= 0 || ms > 24LL * 3600 * 1000)
        throw common::Refusal(QStringLiteral("Message"),
                              QStringLiteral("PARA.QUESTION_WAIT must be a time such as 90s or 5min (at most a day), not \"%1\".").arg(text));
    return static_cast<int>(ms);
}

QString unansweredText(int waitMs) {
    const int seconds = (waitMs + 999) / 1000;
    return QStringLiteral("No answer came within %1 seconds, so the run was undone: nothing of it was kept, and the day is "
                          "free for other workstations. Run it again to import the file.")
        .arg(seconds);
}

ui::Button ImportContext::ask(const QString& title, const QString& text, ui::Buttons buttons) const {
    if (beforeQuestion) beforeQuestion();
    if (!db::inTransaction(db)) return ui::message(parent, title, text, ui::Icon::Question, buttons);
    const int waitMs = questionWaitMs(db, owner);
    // Should the program stop answering altogether (hung, suspended), the server ends the idle
    // session a little after the box would have closed, and with it the run's transaction.
    const QString before = db::scalar(db, QStringLiteral("SELECT current_setting('idle_in_transaction_session_timeout')")).toString();
    db::execute(db, QStringLiteral("SELECT set_config('idle_in_transaction_session_timeout', ?, true)"),
                {QString::number(static_cast<qint64>(waitMs) + 5000)});
    const std::optional<ui::Button> answer = ui::messageWithin(parent, title, text, ui::Icon::Question, buttons, waitMs);
    if (!answer) throw common::Refusal(QStringLiteral("Message"), unansweredText(waitMs));
    db::execute(db, QStringLiteral("SELECT set_config('idle_in_transaction_session_timeout', ?, true)"), {before});
    return *answer;
}

Variants variantsOf(const QString& name, const QString& prefix) {
    Variants v;
    v.latestVersion = name.startsWith(QLatin1String("MORVIK"));
    v.noRemoval = !v.latestVersion && name.startsWith(QLatin1String("MRD"));
    v.proByCtclAlone = name == QLatin1String("QUARVEN");
    v.clientByCtclAlone = name.toUpper().startsWith(QLatin1String("QUARVEN"));
    v.userIdFromCtcl = name.startsWith(QLatin1String("QUARVEN"));
    v.reverseCodes = name.startsWith(QLatin1String("ORLE")) || name.startsWith(QLatin1String("UQW"));
    v.custodianSplit = name.startsWith(QLatin1String("MORVI")) || name.startsWith(QLatin1String("QZN")) ||
                       name.startsWith(QLatin1String("VANTRO"));
    v.brokerByClientId = prefix == QLatin1String("NSE") || prefix == QLatin1String("YKF");
    const QString upper = name.toUpper();
    const bool delran = upper.startsWith(QLatin1String("DELRAN")), xyz = upper == QLatin1String("XYZ LTD");
    v.ctclOnly = upper.startsWith(QLatin1String("QUARVEN")) || delran || xyz;
    v.ctclUserIdFromCtcl = name.startsWith(QLatin1String("QUARVEN")) || delran || xyz;
    v.aListByCtcl = name.startsWith(QLatin1String("ZQV"));
    v.ctclTwelve = name.startsWith(QLatin1String("MOXBEL")) || name.startsWith(QLatin1String("TRIVEX")) || name.startsWith(QLatin1String("DELRAN"));
    return v;
}

QString firstOf(const QStringList& values, int count) {
    QStringList shown = values.mid(0, count);
    if (values.size() > count) shown << QStringLiteral("...");
    return shown.join(QStringLiteral(", "));
}

}  // namespace trades
