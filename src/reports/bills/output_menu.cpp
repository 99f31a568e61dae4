#include "reports/bills/output_menu.h"

#include <QKeySequence>
#include <QString>

#include "common/output/FrmMG13.h"
#include "common/output/report_output.h"
#include "common/window/keys.h"
#include "platform/report/viewer.h"

namespace bills {

void addOutputItems(QWidget* window, QMenu* menu, std::function<void()> view, std::function<void()> dosPrint,
                    std::function<void()> exportReport) {
    kit::addItem(window, menu, QStringLiteral("mnuView"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), std::move(view));
    kit::addItem(window, menu, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12),
                 std::move(dosPrint));
    kit::addItem(window, menu, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7),
                 std::move(exportReport));
}

void viewPrepared(QWidget* parent, const common::PreparedReport& prepared, const QString& caption) {
    auto* viewer = new common::FrmMG13(parent);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setCaption(caption);
    viewer->crv()->setReportSource(prepared.def, prepared.data);
    viewer->crv()->viewReport();
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->showMaximized();
    viewer->exec();
}

}  // namespace bills
