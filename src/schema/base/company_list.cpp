#include "schema/base/company_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

#include "platform/files/text_files.h"

namespace schema {

bool addToCompanyList(const QString& path, const QString& companyName, const QString& service, const QString& owner) {
    if (QFileInfo::exists(path)) {
        for (const QString& line : files::readAnsiLines(path)) {
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() >= 3 && f[1].trimmed().compare(service, Qt::CaseInsensitive) == 0 &&
                f[2].trimmed().compare(owner, Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    files::writeAnsiLines(path, {companyName + QLatin1Char('|') + service + QLatin1Char('|') + owner.toUpper()}, true);
    return true;
}

void writeServiceEntry(const QString& path, const QString& service, const QList<QPair<QString, QString>>& keys) {
    QStringList before, after, old;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("cannot read " + path.toStdString());
        // before: lines ahead of the section, old: its body, after: everything from the next section.
        enum { Before, Inside, After } where = Before;
        const QString header = QLatin1Char('[') + service + QLatin1Char(']');
        for (const QString& raw : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
            const QString t = raw.trimmed();
            if (where == Before && t == header) { where = Inside; continue; }
            if (where == Inside && t.startsWith(QLatin1Char('['))) where = After;
            (where == Before ? before : where == Inside ? old : after) << raw;
        }
        while (!before.isEmpty() && before.last().trimmed().isEmpty()) before.removeLast();
        while (!old.isEmpty() && old.last().trimmed().isEmpty()) old.removeLast();
        while (!after.isEmpty() && after.last().isEmpty()) after.removeLast();
    }
    QStringList body;
    for (const auto& [k, v] : keys) body << k + QLatin1Char('=') + v;
    if (in.exists() && old == body) return;

    QStringList out = before;
    if (!out.isEmpty()) out << QString();
    out << QLatin1Char('[') + service + QLatin1Char(']');
    out << body;
    if (!after.isEmpty()) out << QString() << after;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write((out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !f.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace schema
