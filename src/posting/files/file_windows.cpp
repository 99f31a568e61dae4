#include "posting/files/file_windows.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "common/window/grid.h"
#include "platform/ui/messages.h"

namespace posting {

Ask askOn(QWidget* parent) {
    return [parent](const QString& question) {
        return ui::message(parent, QString(), question, ui::Icon::None, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

void showMissing(QTableWidget* grid, const QList<MissingCode>& missing) {
    QList<QStringList> rows;
    for (const MissingCode& m : missing) rows.append({m.code, m.reason});
    kit::GridSpec spec;
    spec.headers = {"Missing Code", "Reason"};
    spec.widthsTwips = {1800, 0};
    spec.readOnly = true;
    kit::fillGrid(grid, rows, spec);
    // A code and its heading show whole at any font; the reason takes the rest of the grid.
    const QAbstractItemView* view = grid;
    grid->setColumnWidth(0, std::max({grid->columnWidth(0), view->sizeHintForColumn(0),
                                      grid->horizontalHeader()->sectionSizeHint(0)}));
}

}  // namespace posting
