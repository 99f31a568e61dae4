#pragma once
// The report viewer control: the pages of a report on screen, with paging, zoom, print and
// export of its own.

#include <QWidget>

#include "platform/report/report.h"

class QPrintPreviewWidget;
class QPrinter;
class QLabel;

namespace report {

class Viewer : public QWidget {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);

    // The report the viewer shows; viewReport() lays it out and shows its first page.
    void setReportSource(const Definition& def, const Data& data);
    void viewReport();

    int pageCount() const;
    int currentPage() const;
    void showPage(int page);
    void zoomIn();
    void zoomOut();
    // Asks for a printer and prints; returns false when cancelled.
    bool printReport();
    // Asks for a file name and writes PDF, text or Excel by its extension; returns false when cancelled.
    bool exportReport();

    QPrintPreviewWidget* preview() const { return preview_; }

private:
    void paint(QPrinter* printer);
    void updatePageLabel();

    Definition def_;
    Data data_;
    QList<QStringList> pages_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

}  // namespace report
