#pragma once
// What the two import windows share: opening once inside the main window, the running count of a
// long import with a modal progress box, and the date box check on leaving it.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QLineEdit;
class QMdiArea;
class QProgressDialog;
class QWidget;

namespace contracts {

// Shows the window inside the MDI area (or alone when there is none); a window of that class
// already open is brought to the front with its fields as they are.
void showImportWindow(QMdiArea* area, QWidget* window);

// The running count of an import: written into the record box and a modal progress box, which
// lets the window system draw a few times a second and keeps the other windows from input.
class ImportProgress {
public:
    ImportProgress(QWidget* window, QLineEdit* recordBox);
    ~ImportProgress();
    std::function<void(qint64)> callback();

private:
    void show(qint64 n);
    QWidget* window_;
    QLineEdit* box_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer since_;
};

}  // namespace contracts
