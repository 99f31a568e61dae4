#include "notes/html/html_writer.h"

#include "platform/files/text_files.h"

namespace notes {

QString esc(const QVariant& value) {
    if (value.isNull()) return {};
    QString s = value.toString();
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return s;
}

QString escOrBlank(const QVariant& value) {
    const QString s = esc(value);
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

HtmlWriter& HtmlWriter::line(const QString& text) {
    lines_ << text;
    return *this;
}

void HtmlWriter::save(const QString& path) const { files::writeAnsiLines(path, lines_); }

}  // namespace notes
