/*
 * Runs user actions in a try block that turns a Refusal or a standard exception into a message box
 * and a false result. Refusal derives from std::exception, so its handler has to come first or
 * refusals would appear as database errors. requireFilled throws and is meant to be called inside
 * such an action.
 */
#include "common/window/action.h"

#include <QLineEdit>
#include <QWidget>

#include "common/db_helpers.h"
#include "platform/ui/widgets.h"

namespace kit {

// Boxes are tested in list order, and a text of blanks counts as filled.
void requireFilled(std::initializer_list<Required> boxes) {
    for (const Required& r : boxes)
        if (r.box->text().isEmpty()) throw Refusal(QString(), r.message, ui::Icon::None, r.box);
}

bool guarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Refusal& r) {
        r.show(parent);
    } catch (const std::exception& e) {
        common::ShowDbError(e, parent);
    }
    return false;
}

bool runAction(QWidget* parent, const std::function<void()>& action) {
    // The hourglass goes before any box is shown.
    std::optional<ui::WaitCursor> hourglass(std::in_place);
    try {
        action();
        return true;
    } catch (const Refusal& r) {
        hourglass.reset();
        r.show(parent);
    } catch (const std::exception& e) {
        hourglass.reset();
        common::ShowDbError(e, parent);
    }
    return false;
}

}  // namespace kit
