/*
 * Checks an export path by its text and its folder alone, and places default files through
 * programFile.
 */
#include "exports/outside/export_path.h"

#include <QDir>
#include <QFileInfo>

#include "common/refusal.h"
#include "platform/files/text_files.h"

namespace outside {

void checkExportPath(const QString& path, QWidget* box) {
    const auto refuse = [box](const char* text) {
        throw common::Refusal(QStringLiteral("Validate"), QLatin1String(text), ui::Icon::Warning, box);
    };
    // refuse throws, so each later step can rely on the earlier checks having passed.
    if (path.trimmed().isEmpty()) refuse("Not A Valid File Name");
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) refuse("Not A Valid File Path");
    // "/data/fin" gives "/data"; for "/fin" the part before the slash is empty, so the root is
    // named outright.
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (!QFileInfo(folder).isDir()) refuse("Not A Valid File Path");
}

QString defaultFile(const QString& name) { return files::programFile(name); }

}  // namespace outside
