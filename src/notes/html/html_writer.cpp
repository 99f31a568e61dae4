/*
 * Builds the HTML of notes line by line and limits what database values can put into it. Text goes
 * through esc; an image address is first checked by acceptedImageSource and then escaped in
 * imageSourceAttribute, which regulatorLogoLine uses. HtmlWriter escapes nothing itself, so values
 * must be escaped before they reach line, and the lines become bytes only when bytes or save is
 * called.
 */
#include "notes/html/html_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/files/text_files.h"

namespace notes {

QString esc(const QVariant& value) {
    if (value.isNull()) return {};
    const QString s = value.toString();
    // One pass; most values hold nothing to escape and come back as they are.
    qsizetype i = 0;
    const qsizetype n = s.size();
    const QChar* d = s.constData();
    const auto special = [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"'; };
    while (i < n && !special(d[i])) ++i;
    if (i == n) return s;
    QString out;
    out.reserve(n + 16);
    out.append(d, i);
    for (; i < n; ++i) {
        switch (d[i].unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += d[i];
        }
    }
    return out;
}

QString escOrBlank(const QVariant& value) {
    const QString s = esc(value);
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

QString acceptedImageSource(const QVariant& value) {
    const QString source = value.isNull() ? QString() : value.toString().trimmed();
    if (source.isEmpty()) return {};
    const QUrl url(source, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url.host().isEmpty() ? QString() : source;
    const QString folder = QDir(files::programFolder()).canonicalPath();
    const QString path = url.isLocalFile() ? url.toLocalFile() : source;
    // A drive letter, as in C:/logo.png, parses as a scheme too, so an absolute path is let
    // through to the folder test.
    if (!url.isLocalFile() && !url.scheme().isEmpty() && !QDir::isAbsolutePath(path)) return {};  // another protocol
    const QFileInfo file(QDir(folder).absoluteFilePath(path));
    // Resolves links and ".." steps, so a path that climbs out of the folder is compared by where
    // it really ends.
    const QString canonical = file.canonicalFilePath();
    // The added slash keeps a sibling such as /app-old from matching /app. An empty folder must be
    // refused, as the prefix would then be a bare slash that fits every Unix absolute path.
    return file.isFile() && !folder.isEmpty() && canonical.startsWith(folder + QLatin1Char('/')) ? source : QString();
}

QString imageSourceAttribute(const QVariant& value) {
    return QStringLiteral("src=\"") + esc(acceptedImageSource(value)) + QLatin1Char('"');
}

QString regulatorLogoLine(const QVariant& url) {
    // Without an address the cell keeps its height and shows no picture, rather than a broken one.
    const bool none = url.isNull() || url.toString().trimmed().isEmpty();
    // The row and cell are left open, so the lines written next continue inside them.
    return QStringLiteral("<tr><td valign=top align=LEFT >") +
           (none ? QString() : QStringLiteral("<img   align=right ") + imageSourceAttribute(url) + QStringLiteral(" width=75 height=75>")) +
           QStringLiteral("<br><br><br><br><br><br>");
}

HtmlWriter& HtmlWriter::line(const QString& text) {
    lines_ << text;
    return *this;
}

QByteArray HtmlWriter::bytes() const { return files::ansiLines(lines_); }

void HtmlWriter::save(const QString& path) const { save(path, bytes()); }

void HtmlWriter::save(const QString& path, const QByteArray& bytes) {
    files::AtomicFile f(path);
    f.write(bytes);
    f.commit();
}

}  // namespace notes
