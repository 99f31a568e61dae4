/*
 * Shows a report in a print preview under a toolbar for paging, zoom, printing and export. The
 * report is set first, which lays out its text pages, and then viewed, which makes the preview
 * request a paint that draws those pages. Printing and export start again from the stored
 * definition and data, not from the drawn pages.
 */
#include "platform/report/viewer.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/ui/messages.h"

namespace report {

Viewer::Viewer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName("viewerBar");
    preview_ = new QPrintPreviewWidget(this);
    preview_->setObjectName("preview");
    pageLabel_ = new QLabel(this);
    bar->addAction(tr("First"), this, [this] { showPage(1); });
    bar->addAction(tr("Previous"), this, [this] { showPage(currentPage() - 1); });
    bar->addWidget(pageLabel_);
    bar->addAction(tr("Next"), this, [this] { showPage(currentPage() + 1); });
    bar->addAction(tr("Last"), this, [this] { showPage(pageCount()); });
    bar->addSeparator();
    bar->addAction(tr("Zoom In"), this, &Viewer::zoomIn);
    bar->addAction(tr("Zoom Out"), this, &Viewer::zoomOut);
    bar->addAction(tr("Fit Width"), preview_, &QPrintPreviewWidget::fitToWidth);
    bar->addSeparator();
    // Errors of the printer or the file end at the button.
    auto guarded = [this](bool (Viewer::*action)()) {
        // The action is captured by value because the returned slot outlives this constructor. Its
        // bool is dropped, so a cancelled dialog ends silently.
        return [this, action] {
            try {
                (this->*action)();
            } catch (const std::exception& e) {
                ui::critical(this, QString(), QString::fromUtf8(e.what()));
            }
        };
    };
    bar->addAction(tr("Print"), this, guarded(&Viewer::printReport));
    bar->addAction(tr("Export"), this, guarded(&Viewer::exportReport));
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &Viewer::paint);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &Viewer::updatePageLabel);
}

void Viewer::setReportSource(const Definition& def, const Data& data) {
    def_ = def;
    data_ = data;
    // The layout is done here, once; later repaints of the preview reuse these pages.
    pages_ = renderText(def_, data_);
}

void Viewer::viewReport() {
    preview_->updatePreview();
    preview_->setCurrentPage(1);
    updatePageLabel();
}

void Viewer::paint(QPrinter* printer) { paintPages(printer, pages_, def_); }

int Viewer::pageCount() const { return preview_->pageCount(); }
int Viewer::currentPage() const { return preview_->currentPage(); }

void Viewer::showPage(int page) {
    // With 5 pages, Next on the last asks for 6 and stays on 5. The inner max keeps the upper
    // bound at 1 when there are no pages, as std::clamp needs bounds in order.
    preview_->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageLabel();
}

void Viewer::zoomIn() { preview_->zoomIn(); }
void Viewer::zoomOut() { preview_->zoomOut(); }

void Viewer::updatePageLabel() { pageLabel_->setText(QStringLiteral(" %1 / %2 ").arg(currentPage()).arg(pageCount())); }

bool Viewer::printReport() {
    const QString name = ui::choosePrinter(this, currentPrinter());
    // Cancelling must stop here, because print() takes an empty name as the current printer.
    if (name.isEmpty()) return false;
    print(def_, data_, name);
    return true;
}

bool Viewer::exportReport() {
    const QString path = ui::saveFileName(this, tr("Export"), QString(),
                                          QStringLiteral("PDF (*.pdf);;Text (*.txt);;Excel (*.xlsx)"));
    if (path.isEmpty()) return false;
    // The extension of the chosen name decides, in either case of letters, not the filter picked
    // in the dialog; a name with another extension or none gets PDF content.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "xlsx") renderXlsx(def_, data_, path);
    else if (ext == "txt") renderTextFile(def_, data_, path);
    else renderPdf(def_, data_, path);
    return true;
}

}  // namespace report
