#pragma once
// What the two client ledger windows do alike: the installation options by company name, the
// client pick, the direction list of Order By and the marks of the grid's rows.

#include <QList>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace ledgers {

// An installation option's company pattern: from the first character, "*" any rest.
bool companyIs(const char* pattern);

// F3: a typed code must exist ("Invalid Client!" otherwise); the pick list's choice fills the
// code and name boxes; the focus ends in the code box.
void pickLedgerClient(QWidget* window, QLineEdit* code, QLineEdit* name);

// The direction list offers "Asc" and "Desc" for the Debit and Credit orders only.
void orderChosen(const QComboBox* order, QComboBox* direction);

struct RowMarks {
    bool realised = false;  // the whole row green
    bool openable = false;  // the bill number bold
};
// Marks the grid's first rows as the ledger's rows say.
void markRows(QTableWidget* grid, int billColumn, const QList<RowMarks>& rows);

}  // namespace ledgers
