#pragma once
// What the contract windows share beyond the settlement windows' helpers: picker grids, the
// rate column's numeric entry, picture buttons, and the question before a rate of 0 is stored.

#include <QStringList>
#include <initializer_list>

#include "masters/contracts/windows/picker_queries.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace contracts {

// Shows the list with its headers; column widths in twips (0: left as it is).
void fillPickGrid(QTableWidget* grid, const PickList& list, std::initializer_list<int> widthsTwips = {});
int twips(int t);

// Each showing of a picker starts with an empty search box (without searching).
void clearSearch(QLineEdit* box);

// The column takes numbers with at most two decimals.
void numericColumn(QTableWidget* grid, int column);
// Items of the other columns cannot be edited.
void lockColumns(QTableWidget* grid, std::initializer_list<int> columns);
QString cell(const QTableWidget* grid, int row, int column);

// A button without caption: a picture (and the tooltip the form gives).
void pictureButton(QAbstractButton* b, int standardPixmap);

// Asks before rates of 0 are stored for the listed contracts; true when nothing is listed or the
// operator agrees.
bool confirmZeroRates(QWidget* parent, const QStringList& zeroRated);

// The exchange lists of the rate windows: the parameter exchanges when the BSE derivatives switch
// is on, then the extra code.
void fillExchanges(QComboBox* box, const QString& extra);

}  // namespace contracts
