#include "common/window/open.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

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

// The room a window of its own may take: the main window's work area, or the screen without one.
QSize ownWindowRoom(QWidget* w) {
    if (g_area && g_area->isVisible()) return g_area->size();
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

// Every list shows its longest item whole. A window whose controls cannot fit into the room
// scrolls; a window larger than the room is made as large as the room. Returns the size to give
// the window.
QSize fitInto(QWidget* w, const QSize& room) {
    for (QComboBox* box : w->findChildren<QComboBox*>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        QSizePolicy policy = box->sizePolicy();
        if (policy.horizontalPolicy() != QSizePolicy::Ignored)
            policy.setHorizontalPolicy(QSizePolicy::Policy(policy.horizontalPolicy() & ~QSizePolicy::ShrinkFlag));
        box->setSizePolicy(policy);
    }
    const QSize least = w->minimumSizeHint();
    const QSize want = (w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint()).expandedTo(least);
    if (least.width() > room.width() || least.height() > room.height()) scrollContents(w);
    return want.boundedTo(room);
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

// Puts the window's layout into a scroll area that fills the window; its menu bar stays above.
void scrollContents(QWidget* w) {
    QLayout* layout = w->layout();
    if (!layout) return;
    QWidget* bar = layout->menuBar();
    if (bar) layout->setMenuBar(nullptr);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrolledContents"));
    contents->setLayout(layout);  // takes the layout and its controls from the window
    auto* scroll = new QScrollArea(w);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    if (bar) outer->setMenuBar(bar);
    outer->addWidget(scroll);
}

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
        const QSize border = frame->sizeHint() - w->sizeHint();
        const QSize size = fitInto(w, g_area->viewport()->size() - border);
        frame->resize(size + border);
        // A dialog that ends closes its frame, not only itself.
        if (dialog) QObject::connect(dialog, &QDialog::finished, frame, &QWidget::close);
        frame->show();
        w->show();
        // The area places a frame as large as its view partly outside it: the top left instead.
        const QRect view = g_area->viewport()->rect();
        if (!view.contains(frame->geometry())) {
            frame->resize(frame->size().boundedTo(view.size()));
            frame->move(qBound(0, frame->x(), view.width() - frame->width()), qBound(0, frame->y(), view.height() - frame->height()));
        }
        bringToFront(w);
        return w;
    }
    if (!w->isWindow() || w->parentWidget() != parent) {
        w->setParent(parent, (w->windowFlags() & ~Qt::WindowType_Mask) | (dialog ? Qt::Dialog : Qt::Window));
    }
    if (dialog) QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    w->resize(fitInto(w, ownWindowRoom(w)));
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

void showKeptModal(QWidget* w, QWidget* parent) {
    track(w);
    auto* dialog = qobject_cast<QDialog*>(w);
    const Qt::WindowFlags flags = (w->windowFlags() & ~Qt::WindowType_Mask) | (dialog ? Qt::Dialog : Qt::Window);
    w->setParent(parent, flags);
    w->resize(fitInto(w, ownWindowRoom(w)));
    placeOverWorkArea(w);
    if (dialog) {
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        while (w->isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The owner's window may go before this one.
    w->setParent(nullptr, flags);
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
