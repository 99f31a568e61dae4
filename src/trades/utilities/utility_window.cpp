/*
 * Gives the maintenance windows their common start and keys, and asks before rows are changed. A
 * window calls setUpUtilityWindow() once its widgets exist, and confirmRows() between counting and
 * changing.
 */
#include "trades/utilities/utility_window.h"

#include <QComboBox>
#include <QPushButton>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"

namespace trades::utilities {

void setUpUtilityWindow(QWidget* window, QComboBox* exchange, QPushButton* action, QPushButton* exit) {
    kit::guarded(window, [exchange] {
        kit::fillExchanges(exchange, QStringLiteral("NFO"));
        const QString x = common::session().exchange;
        // Set after the fill, so the session's exchange wins over the list's starting entry; NFO
        // stands in when the session has none.
        exchange->setCurrentText(x.isEmpty() ? QStringLiteral("NFO") : x);
    });
    QObject::connect(exit, &QPushButton::clicked, window, [window] { kit::closeWindow(window); });
    kit::escapeClicks(window, exit);
    kit::keyClicks(window, QKeySequence(Qt::Key_F9), action);
    kit::enterMovesNext(window);
}

bool confirmRows(QWidget* parent, qint64 rows, const QString& what) {
    // Nothing to change counts as a refusal, so callers need no zero check of their own.
    if (rows == 0) {
        ui::message(parent, QStringLiteral("Message"), QStringLiteral("No %1 Found!").arg(what), ui::Icon::Information);
        return false;
    }
    return ui::message(parent, QStringLiteral("Confirm"), QStringLiteral("%1 %2 will be changed. Continue?").arg(rows).arg(what), ui::Icon::Question,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace trades::utilities
