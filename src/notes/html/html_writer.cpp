#include "notes/html/html_writer.h"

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
