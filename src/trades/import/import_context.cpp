#include "trades/import/import_context.h"

#include "common/session.h"
#include "platform/db/db.h"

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

ui::Button ImportContext::ask(const QString& title, const QString& text, ui::Buttons buttons) const {
    if (beforeQuestion) beforeQuestion();
    return ui::message(parent, title, text, ui::Icon::Question, buttons);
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
