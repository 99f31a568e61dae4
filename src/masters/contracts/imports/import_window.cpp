/*
 * Keeps one import window of each class open in the MDI area and shows the running count of an
 * import without flooding the window system.
 */
#include "masters/contracts/imports/import_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>

namespace contracts {

void showImportWindow(QMdiArea* area, QWidget* window) {
    if (area) {
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (sub->widget() && sub->widget()->metaObject() == window->metaObject()) {
                // The window passed in is gone after this, so a caller must not use its pointer
                // once showImportWindow returns.
                delete window;
                sub->showNormal();
                area->setActiveSubWindow(sub);
                return;
            }
        }
        window->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

ImportProgress::ImportProgress(QWidget* window, QLineEdit* recordBox) : window_(window), box_(recordBox) {
    since_.start();
}

ImportProgress::~ImportProgress() = default;

std::function<void(qint64)> ImportProgress::callback() {
    // The callback holds a bare pointer to this object, which must therefore outlive the import
    // that calls it.
    return [this](qint64 n) { show(n); };
}

void ImportProgress::show(qint64 n) {
    box_->setText(QString::number(n));
    // The box follows every count, the dialog at most five times a second. An import that ends
    // within 200 ms never opens it.
    if (since_.elapsed() < 200) return;
    since_.restart();
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Importing..."), QString(), 0, 0, window_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setCancelButton(nullptr);
    }
    dialog_->setLabelText(QStringLiteral("Records: %1").arg(n));
    QApplication::processEvents();
}

}  // namespace contracts
