#pragma once
// One way to open a window: hosted as an MDI child of the main window, as a window of its own
// (modeless) or modal; for the administrator only where the window says so; one instance brought
// to the front when it is open already. Every window opened here belongs to the session and is
// closed at logout.

#include <QPointer>
#include <QWidget>
#include <functional>

class QMdiArea;

namespace kit {

enum class Host {
    MdiChild,  // inside the main window's work area (a window of its own when there is none)
    Modeless,  // a window of its own, the main window stays usable
    Modal,     // a window of its own that takes every input until it is closed
};

struct OpenSpec {
    Host host = Host::MdiChild;
    bool adminOnly = false;  // others get "Only the Administrator is Allowed to do this!"
};

inline constexpr OpenSpec mdiChild{Host::MdiChild, false};
inline constexpr OpenSpec modeless{Host::Modeless, false};
inline constexpr OpenSpec modal{Host::Modal, false};

// The main window's work area, where MDI children go.
void setWorkArea(QMdiArea* area);
QMdiArea* workArea();

// True for the administrator; otherwise shows the refusal (title "Validate") and gives false.
bool allowedAsAdministrator(QWidget* parent);

// Shows the window that `make` builds, hosted as `spec` gives (MDI child, modeless or modal) and
// to the administrator alone when `spec` says so. With `one` set, a window still open is brought
// to the front with its fields as they are instead. Modal: returns when it is closed (nullptr
// then); otherwise the window.
QWidget* openWindow(QPointer<QWidget>* one, const std::function<QWidget*()>& make, const OpenSpec& spec,
                    QWidget* parent);

// One instance of W: `W::W(QWidget* parent)` makes it.
template <class W>
W* open(QWidget* parent, const OpenSpec& spec = {}) {
    static QPointer<QWidget> one;
    return static_cast<W*>(openWindow(spec.host == Host::Modal ? nullptr : &one, [] { return new W(nullptr); }, spec,
                                      parent));
}

// A new instance each time, made by the caller's function.
template <class W>
W* openNew(QWidget* parent, const std::function<W*()>& make, const OpenSpec& spec = {}) {
    return static_cast<W*>(openWindow(nullptr, [&make] { return make(); }, spec, parent));
}

// A window its owner keeps between showings (its members outlive each one), shown modally over
// the parent; when it closes it is left undeleted and without a parent.
void showKeptModal(QWidget* window, QWidget* parent);

// The window that was opened for W and is still open, or nullptr.
QWidget* findOpen(const QMetaObject& meta);

// Puts the window's (or a page's) layout into a scroll area that fills it; a menu bar stays above.
void scrollContents(QWidget* w);

// Closes the window, and its frame when it sits in the work area.
void closeWindow(QWidget* window);

// Closes every window the session opened (logout).
void closeSessionWindows();

}  // namespace kit
