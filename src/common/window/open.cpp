#include "common/window/open.h"

#include <QDialog>
#include <QGuiApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "common/session.h"
#include "platform/ui/messages.h"

namespace kit {

namespace {

QPointer<QMdiArea> g_area;
QList<QPointer<QWidget>> g_windows;

void track(QWidget* w) {
    g_windows.removeAll(QPointer<QWidget>());
    g_windows.append(w);
}

// A window of its own never covers the main window's menu bar: it is placed in the work area.
void placeOverWorkArea(QWidget* w) {
    if (!g_area || !g_area->isVisible()) return;
    const QRect area(g_area->mapToGlobal(QPoint(0, 0)), g_area->size());
    QRect frame(QPoint(0, 0), w->sizeHint().expandedTo(w->size()));
    frame.moveCenter(area.center());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    w->move(frame.topLeft());
}

void bringToFront(QWidget* w) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        frame->showNormal();
        if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
    } else {
        w->show();
        w->raise();
    }
    w->activateWindow();
}

}  // namespace

void setWorkArea(QMdiArea* area) { g_area = area; }
QMdiArea* workArea() { return g_area; }

bool allowedAsAdministrator(QWidget* parent) {
    if (common::session().IsAdminUser) return true;
    ui::message(parent, QStringLiteral("Validate"), QStringLiteral("Only the Administrator is Allowed to do this!"),
                ui::Icon::Information);
    return false;
}

QWidget* openWindow(QPointer<QWidget>* one, const std::function<QWidget*()>& make, const OpenSpec& spec,
                    QWidget* parent) {
    if (spec.adminOnly && !allowedAsAdministrator(parent)) return nullptr;
    if (one && *one) {
        bringToFront(one->data());
        return one->data();
    }
    QWidget* w = make();
    if (one) *one = w;
    track(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* dialog = qobject_cast<QDialog*>(w);
    if (spec.host == Host::MdiChild && g_area) {
        QMdiSubWindow* frame = g_area->addSubWindow(w);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // A dialog that ends closes its frame, not only itself.
        if (dialog) QObject::connect(dialog, &QDialog::finished, frame, &QWidget::close);
        frame->show();
        w->show();
        bringToFront(w);
        return w;
    }
    if (!w->isWindow() || w->parentWidget() != parent) {
        w->setParent(parent, (w->windowFlags() & ~Qt::WindowType_Mask) | (dialog ? Qt::Dialog : Qt::Window));
    }
    if (dialog) QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    placeOverWorkArea(w);
    if (spec.host == Host::Modal) {
        if (dialog) {
            dialog->exec();
        } else {
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            const QPointer<QWidget> alive(w);
            while (alive && alive->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return nullptr;
    }
    w->show();
    bringToFront(w);
    return w;
}

QWidget* findOpen(const QMetaObject& meta) {
    for (const QPointer<QWidget>& w : g_windows)
        if (w && w->metaObject() == &meta) return w.data();
    return nullptr;
}

void closeWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

void closeSessionWindows() {
    const QList<QPointer<QWidget>> windows = g_windows;
    g_windows.clear();
    for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;
        if (auto* d = qobject_cast<QDialog*>(w.data()); d && d->isModal() && d->isVisible()) d->reject();
        closeWindow(w.data());
    }
    if (g_area) g_area->closeAllSubWindows();
}

}  // namespace kit
