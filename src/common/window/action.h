#pragma once
// One shape for a user action: the hourglass, the call, and errors caught once at its boundary,
// so no exception crosses a Qt slot.

#include <QString>
#include <functional>
#include <initializer_list>

#include "common/refusal.h"
#include "platform/ui/messages.h"

class QLineEdit;
class QWidget;

namespace kit {

// Logic and windows refuse alike.
using Refusal = common::Refusal;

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
