/*
 * Looks names up in one INI file and builds from them the user and password pairs for a database
 * connection. Each lookup works out the path and checks the file's mode again, and nothing is kept
 * here between calls. A refused file surfaces as StoreError, except in passwordOfUser, which turns
 * it into an empty result.
 */
#include "platform/credentials/credentials.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace credentials {

namespace {

const QString kGroup = QStringLiteral("credentials");

// Reads one name of the store; an absent file configures nothing.
QString lookUp(const QString& name) {
    const QString path = storeFile();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    // 077 masks the group and other bits: mode 0640 leaves 040 and is refused, 0600 leaves 0 and
    // passes.
    if ((st.st_mode & 077) != 0)
        throw StoreError(QStringLiteral("The credentials file %1 may be read by other users; "
                                        "allow only its owner (chmod 600) and try again.")
                             .arg(path)
                             .toStdString());
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        throw StoreError(QStringLiteral("The credentials file %1 cannot be read.").arg(path).toStdString());
    return s.value(kGroup + QLatin1Char('/') + name).toString();
}

}  // namespace

QString storeFile() {
    const QString over = qEnvironmentVariable("VELMORA_CREDENTIALS");
    // The override is a complete file path; nothing is appended to it.
    if (!over.isEmpty()) return over;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/velmora/credentials.ini");
}

QString GetDbUserName(const QString& alias) { return lookUp(alias); }

QString GetDbPassword(const QString& key) { return lookUp(key); }

std::vector<CredentialSet> connectionSets() {
    std::vector<CredentialSet> sets;
    const QString user1 = lookUp(QStringLiteral("USER1"));
    if (!user1.isEmpty()) sets.push_back({user1, lookUp(QStringLiteral("PUSER1"))});
    const QString user2 = GetDbUserName(QStringLiteral("USER2"));
    if (!user2.isEmpty()) {
        // A password that is not configured still yields a set, with an empty password.
        sets.push_back({user2, GetDbPassword(QStringLiteral("PUSER2"))});
        sets.push_back({user2, GetDbPassword(QStringLiteral("PUSER21"))});
    }
    if (sets.empty()) sets.push_back({});
    return sets;
}

// The first match wins: if USER1 and USER2 name the same user, the value of PUSER1 is returned.
QString passwordOfUser(const QString& user) {
    if (user.isEmpty()) return QString();
    try {
        for (const CredentialSet& s : connectionSets())
            if (s.user == user) return s.password;
    } catch (const StoreError&) {
    }
    return QString();
}

}  // namespace credentials
