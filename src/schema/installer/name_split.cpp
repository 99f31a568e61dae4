/*
 * Splits client names on blanks and writes the parts to the client accounts. splitClientNames
 * reads the waiting accounts, passes each name through splitName and either updates the row or
 * keeps its code, and unsplitNamesNotice turns the kept codes into a message. A filled FIRSTNAME
 * takes an account out of the query, so a repeated run skips it.
 */
#include "schema/installer/name_split.h"

#include <vector>

#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace schema {

NameParts splitName(const QString& name) {
    const QString text = name.trimmed();
    NameParts p;
    int i = text.indexOf(QLatin1Char(' '));
    if (i < 0) {
        p.first = text;
    } else {
        p.first = text.left(i);
        while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
        const int end = text.indexOf(QLatin1Char(' '), i);
        p.middle = end < 0 ? text.mid(i) : text.mid(i, end - i);
        // The name "A  B C D" gives A, B and "C D": the piece from end still starts with a blank,
        // which the trimming below takes off.
        p.last = end < 0 ? QString() : text.mid(end);
    }
    p.first = p.first.trimmed();
    p.middle = p.middle.trimmed();
    p.last = p.last.trimmed();
    // With "A B" the second word sits in middle and last is empty, so the two change places.
    if (!p.middle.isEmpty() && p.last.isEmpty()) std::swap(p.middle, p.last);
    for (QString* s : {&p.first, &p.middle, &p.last}) s->remove(QLatin1Char('\''));
    return p;
}

QStringList splitClientNames(Ddl& ddl, const std::function<void(const QString& code, const QString& name)>& onClient) {
    QStringList tooLong;
    std::vector<std::pair<QString, QString>> clients;
    db::Query q(ddl.db(), ddl.expand(QStringLiteral("SELECT PAR_CODE, PAR_NAME FROM {o}.PARTYMST "
                                                    "WHERE GROUPCODE LIKE 'Sundry%' AND PAR_NAME IS NOT NULL AND FIRSTNAME IS NULL")));
    while (q.next()) clients.emplace_back(q.text(0), q.text(1));
    const QString update = ddl.expand(QStringLiteral("UPDATE {o}.PARTYMST SET FIRSTNAME = ?, MIDDLENAME = ?, LASTNAME = ? WHERE PAR_CODE = ?"));
    for (const auto& [code, name] : clients) {
        if (onClient) onClient(code, name);
        const NameParts p = splitName(name);
        // Lengths are taken after the apostrophes are gone: a part of 51 characters with one
        // apostrophe still fits.
        if (p.first.size() > kNamePartLength || p.middle.size() > kNamePartLength || p.last.size() > kNamePartLength) {
            tooLong << code;
            continue;
        }
        db::execute(ddl.db(), update, {p.first, p.middle, p.last, code});
    }
    return tooLong;
}

QString unsplitNamesNotice(const QStringList& codes) {
    return QStringLiteral("The names of these clients have a part longer than %1 characters and were not split: %2")
        .arg(kNamePartLength)
        .arg(codes.join(QStringLiteral(", ")));
}

}  // namespace schema
