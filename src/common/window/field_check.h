#pragma once
// A field's check on leaving it. The check runs once the focus has moved to another control of
// the same window; a menu, a message box, another window (also another window of the work area),
// or one of the field's passes (the window's Exit and Refresh, a tick that makes the field
// optional) take the focus without it, so a field that fails its check never traps the operator.

#include <QList>
#include <functional>

class QWidget;

namespace kit {

// `check` returns false to take the focus back into the field (its text selected).
void checkOnLeave(QWidget* field, std::function<bool()> check, const QList<QWidget*>& passes = {});

}  // namespace kit
