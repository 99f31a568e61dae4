#pragma once
// What the position and margin file windows share: the Yes/No question of a re-import and the
// Missing Code grid.

#include <QList>

#include "posting/files/margin_files.h"
#include "posting/files/position_files.h"

class QTableWidget;
class QWidget;

namespace posting {

// The question box (no icon, the program's title); true for Yes.
Ask askOn(QWidget* parent);
// Lists the codes left without a client and why.
void showMissing(QTableWidget* grid, const QList<MissingCode>& missing);

}  // namespace posting
