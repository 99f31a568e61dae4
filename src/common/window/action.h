#pragma once
// One shape for a user action: the hourglass, the call, and errors caught once at its boundary,
// so no exception crosses a Qt slot.

#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "platform/ui/messages.h"

class QLineEdit;
class QWidget;

namespace kit {

// A refusal with the system's own box: the title, the text and the icon it shows, and the control
// that takes the focus afterwards (if any).
class Refusal : public std::runtime_error {
public:
    Refusal(QString title, QString text, ui::Icon icon = ui::Icon::Information, QWidget* focus = nullptr);
    const QString& title() const { return title_; }
    const QString& text() const { return text_; }
    ui::Icon icon() const { return icon_; }
    // Shows the box and puts the focus where the refusal says.
    void show(QWidget* parent) const;

private:
    QString title_, text_;
    ui::Icon icon_;
    QPointer<QWidget> focus_;
};

// The first empty box of the list refuses with its message (the program's title, no icon) and
// takes the focus.
struct Required {
    QLineEdit* box;
    QString message;
};
void requireFilled(std::initializer_list<Required> boxes);

// Runs a user action under the hourglass: a Refusal shows its box, any other error the common
// error display. True when the action ran to its end.
bool runAction(QWidget* parent, const std::function<void()>& action);

// The same without the hourglass, for reactions to typing and leaving fields.
bool guarded(QWidget* parent, const std::function<void()>& action);

}  // namespace kit
