#include "reports/bills/output_menu.h"

#include <QKeySequence>
#include <QString>

#include "common/window/keys.h"

namespace bills {

void addOutputItems(QWidget* window, QMenu* menu, std::function<void()> view, std::function<void()> dosPrint,
                    std::function<void()> exportReport) {
    kit::addItem(window, menu, QStringLiteral("mnuView"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), std::move(view));
    kit::addItem(window, menu, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12),
                 std::move(dosPrint));
    kit::addItem(window, menu, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7),
                 std::move(exportReport));
}

}  // namespace bills
