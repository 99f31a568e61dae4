#include "platform/print/print.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>

#include "platform/files/text_files.h"

namespace print {

namespace {
#ifdef Q_OS_WIN
const QString kScriptSuffix = QStringLiteral(".bat");
#else
const QString kScriptSuffix = QStringLiteral(".sh");
#endif
}  // namespace

QString siteScript(const QString& baseName) {
    const QDir dir(files::programFolder());
    const QString name = baseName + kScriptSuffix;
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

void runSiteScript(const QString& baseName, const QStringList& args) {
    const QString script = siteScript(baseName);
    if (script.isEmpty())
        throw PrintError(("The print script " + baseName + kScriptSuffix + " is missing in " + files::programFolder()).toStdString());
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("cmd.exe");
    const QStringList all = QStringList{"/c", QDir::toNativeSeparators(script)} + args;
#else
    // Through the shell interpreter, so a script without its execute bit still runs; the
    // arguments stay a list.
    const QString program = QStringLiteral("/bin/sh");
    const QStringList all = QStringList{script} + args;
#endif
    if (!QProcess::startDetached(program, all, files::programFolder()))
        throw PrintError(("The print script " + script + " could not be started").toStdString());
}

QStringList installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

}  // namespace print
