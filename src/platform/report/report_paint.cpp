// PDF, printer and preview: the text pages drawn in a fixed-pitch font, one device page per text
// page, so that the paper shows what report.txt holds.

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/report.h"
#include "platform/files/text_files.h"

namespace report {

namespace {
QString g_currentPrinter;

QFont pageFont() {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

void setPage(QPagedPaintDevice* device, const Definition& def) {
    QPageLayout layout = device->pageLayout();
    layout.setPageSize(def.paperMm.isEmpty() ? QPageSize(QPageSize::A4) : QPageSize(def.paperMm, QPageSize::Millimeter));
    layout.setOrientation(def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setMargins(QMarginsF(10, 10, 10, 10));
    layout.setUnits(QPageLayout::Millimeter);
    device->setPageLayout(layout);
}
}  // namespace

void paintPages(QPagedPaintDevice* device, const QList<QStringList>& pages, const Definition& def) {
    setPage(device, def);
    int columns = 80, rows = 1;
    for (const QStringList& p : pages) {
        rows = std::max(rows, static_cast<int>(p.size()));
        for (const QString& l : p) columns = std::max(columns, static_cast<int>(l.size()));
    }
    QPainter painter;
    if (!painter.begin(device)) throw ReportError("cannot start drawing on the output device");
    const QRectF area = device->pageLayout().paintRectPixels(device->logicalDpiX());
    // The header picture at its own physical size (96 dots an inch when the file names none); the
    // text pages fill what is left below it.
    QSizeF picture;
    if (!def.headerPicture.isNull()) {
        const QImage& img = def.headerPicture;
        const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
        picture = QSizeF(img.width() / dpmX * device->logicalDpiX() / 0.0254, img.height() / dpmY * device->logicalDpiY() / 0.0254);
        if (picture.width() > area.width()) picture.scale(area.width(), area.height() / 2, Qt::KeepAspectRatio);
    }
    const QRectF rect(0, picture.height(), area.width(), area.height() - picture.height());

    // Size the font so the widest line and the longest page fit.
    QFont font = pageFont();
    font.setPixelSize(100);
    QFontMetricsF probe(font, device);
    const double byWidth = 100.0 * rect.width() / (probe.horizontalAdvance(QLatin1Char('M')) * columns);
    const double byHeight = 100.0 * rect.height() / (probe.lineSpacing() * rows);
    font.setPixelSize(std::max(1, static_cast<int>(std::min(byWidth, byHeight))));
    painter.setFont(font);
    const QFontMetricsF fm(font, device);

    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0 && !device->newPage()) {
            painter.end();
            throw ReportError("cannot start a new page on the output device");
        }
        if (!picture.isEmpty()) painter.drawImage(QRectF(QPointF(0, 0), picture), def.headerPicture);
        double y = rect.top() + fm.ascent();
        for (const QString& line : pages[p]) {
            painter.drawText(QPointF(rect.left(), y), line);
            y += fm.lineSpacing();
        }
    }
    if (!painter.end()) throw ReportError("cannot finish drawing on the output device");
}

int renderPdf(const Definition& def, const Data& data, const QString& path) {
    const QList<QStringList> pages = renderText(def, data);
    // Drawn in memory and written beside its target, then renamed over it: a reader (the mail
    // step) never meets half a document, and a write that fails is an error, not a short file.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Velmora"));
        paintPages(&writer, pages, def);
    }
    files::AtomicFile file(path);
    file.write(pdf);
    file.commit();
    return static_cast<int>(pages.size());
}

void print(const Definition& def, const Data& data, const QString& printerName) {
    const QString name = printerName.isEmpty() ? g_currentPrinter : printerName;
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) throw ReportError("the printer " + name.toStdString() + " is not installed");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(def.titleLines.value(0, QStringLiteral("Report")));
    paintPages(&printer, renderText(def, data), def);
}

QString currentPrinter() { return g_currentPrinter; }
void setCurrentPrinter(const QString& deviceName) { g_currentPrinter = deviceName; }

}  // namespace report
