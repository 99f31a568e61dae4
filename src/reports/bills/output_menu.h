#pragma once
// What the report windows of this folder share on screen: the report items of the "&Options"
// menu (View F11, Dos Print F12, Export F7) and the modal viewer of a prepared report.

#include <functional>

#include <QString>

class QMenu;
class QWidget;

namespace common {
struct PreparedReport;
}

namespace bills {

void addOutputItems(QWidget* window, QMenu* menu, std::function<void()> view, std::function<void()> dosPrint,
                    std::function<void()> exportReport);

// Shows the report in a new viewer window with the caption, modally; returns when it is closed.
void viewPrepared(QWidget* parent, const common::PreparedReport& prepared, const QString& caption);

}  // namespace bills
