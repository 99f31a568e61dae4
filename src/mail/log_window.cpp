/*
 * Wires the controls a log window hands over: click handlers first, then the keys that stand for
 * the buttons, then the starting values. The connections take the window as context object, so Qt
 * drops them when it is destroyed.
 */
#include "mail/log_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/text/date_text.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "mail/mail_log_queries.h"
#include "platform/ui/widgets.h"

namespace mailing {

void wireLogWindow(QWidget* window, const LogWindowControls& c, const std::function<void()>& view,
                   const std::function<void()>& print) {
    QObject::connect(c.view, &QPushButton::clicked, window, view);
    QObject::connect(c.print, &QPushButton::clicked, window, print);
    QObject::connect(c.exit, &QPushButton::clicked, window, [window] { kit::closeWindow(window); });
    kit::keyClicks(window, QKeySequence(Qt::Key_F11), c.view);
    kit::keyClicks(window, QKeySequence(Qt::Key_F12), c.print);
    kit::escapeClicks(window, c.exit);
    kit::enterMovesNext(window);
    ui::typeCapitals(c.client);
    c.dateFrom->setText(common::dateText(QDate::currentDate()));
    c.dateTo->setText(common::dateText(QDate::currentDate()));
    // addItems appends and each connect adds another handler, so a second call on the same window
    // would double both.
    c.docTypes->addItems(logDocumentTypes());
}

}  // namespace mailing
