#pragma once
// The tree of account groups as both group windows show it.

class QLineEdit;
class QTreeWidget;
class QWidget;
class QTreeWidgetItem;

namespace accounts {

enum class NodeKind { Root, Main, Sub };

// Clears the tree and builds it again (showgroup): under a root node "Groups" when asked, main
// groups by code, sub-groups by number when asked.
void showgroup(QTreeWidget* tree, bool withRoot, bool subGroupsByNumber);
NodeKind nodeKind(const QTreeWidgetItem* item);

// "&Delete" of both windows (delgroup): deletes the sub-group named in the selection box, says so
// when it named none, then builds the tree again and empties the box.
void deleteSelectedGroup(QWidget* window, QLineEdit* selectionBox, QTreeWidget* tree, bool withRoot, bool subGroupsByNumber);

}  // namespace accounts
