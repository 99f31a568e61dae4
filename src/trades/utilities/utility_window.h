#pragma once
// What the maintenance windows share: the exchange list starting at the main window's exchange,
// Enter moving on, the action on F9 and Exit on Esc; and the question before a run.

#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

namespace trades::utilities {

void setUpUtilityWindow(QWidget* window, QComboBox* exchange, QPushButton* action, QPushButton* exit);

// "Confirm": the count of rows the run will change; true on Yes. No rows: says so and gives false.
bool confirmRows(QWidget* parent, qint64 rows, const QString& what);

}  // namespace trades::utilities
