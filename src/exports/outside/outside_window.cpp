#include "exports/outside/outside_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"

namespace outside {

void wireExportWindow(QWidget* window, QAbstractButton* exportButton, QAbstractButton* exitButton, const QKeySequence& key,
                      const QString& menu, const QString& exportItem, const QString& exitItem, const QKeySequence& menuKey) {
    kit::enterMovesNext(window);
    QObject::connect(exitButton, &QAbstractButton::clicked, window, [window] { kit::closeWindow(window); });
    kit::escapeClicks(window, exitButton);
    const QKeySequence itemKey = menuKey.isEmpty() ? key : menuKey;
    if (!menu.isEmpty()) {
        QMenu* m = kit::addMenu(window, QStringLiteral("mnuOptions"), menu);
        kit::addItem(window, m, QStringLiteral("mnuExport"), exportItem, itemKey, [exportButton] { exportButton->click(); });
        kit::addItem(window, m, QStringLiteral("mnuExit"), exitItem, {}, [exitButton] { exitButton->click(); });
    }
    // The button's own key, where the menu has none or another.
    if (!key.isEmpty() && (menu.isEmpty() || itemKey != key)) kit::keyClicks(window, key, exportButton);
}

void saveFileButton(QAbstractButton* button, QLineEdit* box) {
    kit::pictureButton(button, QStyle::SP_DialogSaveButton);
    QObject::connect(button, &QAbstractButton::clicked, box, [box] {
        const QString name = ui::saveFileName(box->window(), QStringLiteral("Save to File"), box->text(),
                                              QStringLiteral("Text Files(*.txt);;All Files (*.*)"));
        if (!name.isEmpty()) box->setText(name);
    });
}

void exported(QWidget* window, const QString& text) { ui::message(window, QStringLiteral("Message"), text, ui::Icon::Information); }

}  // namespace outside
