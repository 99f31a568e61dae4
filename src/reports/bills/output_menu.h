#pragma once
// The report items of a report window's "&Options" menu: View (F11), Dos Print (F12) and
// Export (F7).

#include <functional>

class QMenu;
class QWidget;

namespace bills {

void addOutputItems(QWidget* window, QMenu* menu, std::function<void()> view, std::function<void()> dosPrint,
                    std::function<void()> exportReport);

}  // namespace bills
