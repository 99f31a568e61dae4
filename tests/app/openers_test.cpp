// Every window that one window asks for by name, and that exists in the program, has an opener:
// a button never stays disabled for a window that is there.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "app/menu_actions.h"
#include "common/window/openers.h"

namespace {

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Sources {
    QMap<QString, QString> text;  // path -> contents
};

Sources readSources() {
    Sources s;
    QDirIterator it(QStringLiteral(VELMORA_SOURCE_DIR), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        s.text.insert(path, readText(path));
    }
    return s;
}

// Classes derived, directly or not, from a Qt window class.
QSet<QString> windowClasses(const Sources& s) {
    static const QRegularExpression decl(QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+))"));
    QMap<QString, QString> base;
    for (const QString& text : s.text) {
        for (auto m = decl.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            base.insert(hit.captured(1), hit.captured(2).section(QStringLiteral("::"), -1));
        }
    }
    QSet<QString> windows{QStringLiteral("QWidget"), QStringLiteral("QDialog"), QStringLiteral("QMainWindow")};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = base.cbegin(); it != base.cend(); ++it)
            if (!windows.contains(it.key()) && windows.contains(it.value())) {
                windows.insert(it.key());
                grew = true;
            }
    }
    for (const char* qt : {"QWidget", "QDialog", "QMainWindow"}) windows.remove(QLatin1String(qt));
    return windows;
}

// Names of windows asked for through the opener table: a quoted window class in a file that asks
// for windows by name, other than the file's own class. Name -> the files that ask.
QMap<QString, QStringList> askedWindows(const Sources& s, const QSet<QString>& windows) {
    static const QRegularExpression asks(QStringLiteral(R"(\b(hasOpener|openByName)\s*\()"));
    static const QRegularExpression quoted(QStringLiteral(R"re("(\w+)")re"));
    QMap<QString, QStringList> asked;
    for (auto it = s.text.cbegin(); it != s.text.cend(); ++it) {
        const QString own = QFileInfo(it.key()).completeBaseName();
        if (it.key().endsWith(QLatin1String("common/window/openers.cpp")) || !asks.match(it.value()).hasMatch())
            continue;
        for (auto m = quoted.globalMatch(it.value()); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (windows.contains(name) && name != own && !asked.value(name).contains(it.key()))
                asked[name].append(it.key());
        }
    }
    return asked;
}

TEST(Openers, EveryWindowAskedForByNameThatExistsIsRegistered) {
    app::registerOpeners();
    const Sources sources = readSources();
    const QSet<QString> windows = windowClasses(sources);
    ASSERT_TRUE(windows.contains("CLNTMST"));
    ASSERT_TRUE(windows.contains("symbolhelp"));  // a picker, two bases down
    const QMap<QString, QStringList> asked = askedWindows(sources, windows);
    // The walk finds what the windows ask for (the trade edit windows ask for the client master).
    ASSERT_TRUE(asked.contains("CLNTMST"));
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        EXPECT_TRUE(kit::hasOpener(it.key())) << it.key().toStdString() << " asked for by "
                                              << it.value().join(", ").toStdString();
}

}  // namespace
