#pragma once
// The drill-down of both ledger grids: a click on a row's bill number opens the bill behind the
// entry through the opener table, and the pointer marks the bill numbers that can be opened.

#include <QString>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace ledgers {

// The opener the application registers for an "NFO" entry's bill (the bill layout lives with the
// bill reports): inputs v_BillNo, v_billdate and v_client.
inline constexpr const char* kNfoBillOpener = "LedgerNfoBill";

struct DrillGrid {
    QTableWidget* grid;
    int keyColumn;            // the hidden row key
    bool clientLedger;        // the client ledger's voucher checks and "NFO" bills
    QLineEdit* exchangeBox;   // receives the exchange handed to a bill window; may be null
};

// Opens what the entry of the row opens when the cell is its bill number (column 3); nothing for
// other cells, empty rows and rows without a local key. Errors are shown.
void drillDown(QWidget* window, const DrillGrid& g, const QString& client, int row, int column);

// Makes the cell under the pointer current and underlines a bold bill number.
void markHover(const DrillGrid& g, int row, int column);

}  // namespace ledgers
