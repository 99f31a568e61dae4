#include "common/window/field_check.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kit {

namespace {

// The window a control belongs to as the operator sees it: its work-area frame or its own window.
QWidget* formOf(QWidget* w) {
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
    return w;
}

class LeaveCheck : public QObject {
public:
    LeaveCheck(QWidget* field, std::function<bool()> check, const QList<QWidget*>& passes)
        : QObject(field), field_(field), check_(std::move(check)) {
        for (QWidget* p : passes) passes_ << QPointer<QWidget>(p);
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusOut || checking_) return false;
        // Menus, message boxes and other windows take the focus without leaving the field.
        switch (static_cast<QFocusEvent*>(e)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason: return false;
        default: break;
        }
        // Decided once the focus has arrived where it goes.
        QTimer::singleShot(0, field_, [this] { afterLeave(); });
        return false;
    }

private:
    void afterLeave() {
        if (field_->hasFocus() || !field_->isVisible()) return;
        QWidget* now = QApplication::focusWidget();
        if (!now || formOf(now) != formOf(field_)) return;
        for (const QPointer<QWidget>& p : std::as_const(passes_))
            if (p && (p == now || p->isAncestorOf(now))) return;
        checking_ = true;
        const bool ok = check_();
        checking_ = false;
        if (ok) return;
        field_->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field_)) edit->selectAll();
    }

    QWidget* field_;
    std::function<bool()> check_;
    QList<QPointer<QWidget>> passes_;
    bool checking_ = false;
};

}  // namespace

void checkOnLeave(QWidget* field, std::function<bool()> check, const QList<QWidget*>& passes) {
    new LeaveCheck(field, std::move(check), passes);
}

}  // namespace kit
