/*
 * Gives report windows a common set of output menu items and hands prepared reports to the viewer.
 */
#include "reports/bills/output_menu.h"

#include <QKeySequence>
#include <QString>

#include "common/output/report_output.h"
#include "common/window/keys.h"
#include "common/window/report_view.h"

namespace bills {

// The callbacks are moved into the menu items and run later, so whatever they capture must live as
// long as the items do.
void addOutputItems(QWidget* window, QMenu* menu, std::function<void()> view, std::function<void()> dosPrint,
                    std::function<void()> exportReport) {
    kit::addItem(window, menu, QStringLiteral("mnuView"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), std::move(view));
    kit::addItem(window, menu, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12),
                 std::move(dosPrint));
    kit::addItem(window, menu, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7),
                 std::move(exportReport));
}

// Passes on the layout and data already prepared, without running a query.
void viewPrepared(QWidget* parent, const common::PreparedReport& prepared, const QString& caption) {
    kit::viewReport(parent, prepared.def, prepared.data, caption);
}

}  // namespace bills
