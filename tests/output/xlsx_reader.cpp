/*
 * Opens the .xlsx file as a zip and walks two of its XML parts, first the shared strings and then
 * the cells of the first sheet. The order matters, because a cell refers to a shared string by its
 * position in the finished list. A file that can't be opened gives an empty map.
 */
#include "xlsx_reader.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace {
// An entry that isn't there comes back empty, and the XML loop over it ends at once with nothing
// collected.
QByteArray entry(zip_t* z, const char* name) {
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return {};
    QByteArray out(static_cast<qsizetype>(st.size), '\0');
    zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    return out;
}
}  // namespace

QMap<QString, QString> readXlsxCells(const QString& path) {
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QStringList shared;
    QXmlStreamReader ss(entry(z, "xl/sharedStrings.xml"));
    QString current;
    bool inSi = false;
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (inSi && ss.isStartElement() && ss.name() == QLatin1String("t")) {
            // A string with mixed formatting has several t elements, which together make one
            // entry.
            current += ss.readElementText();
        } else if (ss.isEndElement() && ss.name() == QLatin1String("si")) {
            inSi = false;
            shared << current;
        }
    }
    QMap<QString, QString> cells;
    QXmlStreamReader sh(entry(z, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!sh.atEnd()) {
        sh.readNext();
        if (sh.isStartElement() && sh.name() == QLatin1String("c")) {
            ref = sh.attributes().value("r").toString();
            type = sh.attributes().value("t").toString();
        } else if (sh.isStartElement() && sh.name() == QLatin1String("v")) {
            const QString v = sh.readElementText();
            // Type s marks an index into the shared strings; one outside the list yields empty
            // text.
            cells[ref] = type == "s" ? shared.value(v.toInt()) : v;
        }
    }
    zip_close(z);
    return cells;
}
