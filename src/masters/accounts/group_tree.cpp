#include "masters/accounts/group_tree.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "common/window/action.h"
#include "masters/accounts/account_groups.h"
#include "platform/ui/messages.h"

namespace accounts {

namespace {
constexpr int kKindRole = Qt::UserRole + 1;
QTreeWidgetItem* node(const QString& text, NodeKind kind) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kKindRole, static_cast<int>(kind));
    return item;
}
}  // namespace

void showgroup(QTreeWidget* tree, bool withRoot, bool subGroupsByNumber) {
    const QSignalBlocker quiet(tree);
    tree->clear();
    tree->setHeaderHidden(true);
    QTreeWidgetItem* root = nullptr;
    if (withRoot) {
        root = node(QStringLiteral("Groups"), NodeKind::Root);
        tree->addTopLevelItem(root);
    }
    for (const MainGroup& g : groupTree(subGroupsByNumber)) {
        QTreeWidgetItem* m = node(g.description, NodeKind::Main);
        for (const QString& s : g.subGroups) m->addChild(node(s, NodeKind::Sub));
        if (root)
            root->addChild(m);
        else
            tree->addTopLevelItem(m);
    }
    tree->expandAll();
}

NodeKind nodeKind(const QTreeWidgetItem* item) {
    return item ? static_cast<NodeKind>(item->data(0, kKindRole).toInt()) : NodeKind::Root;
}

void deleteSelectedGroup(QWidget* window, QLineEdit* selectionBox, QTreeWidget* tree, bool withRoot, bool subGroupsByNumber) {
    const QString selected = selectionBox->text();
    if (selected.isEmpty()) return;
    kit::runAction(window, [&] {
        if (!delgroup(selected))
            ui::message(window, QStringLiteral("Message"), QStringLiteral("Not  Sub Group For Deletion "), ui::Icon::Critical);
    });
    kit::guarded(window, [&] { showgroup(tree, withRoot, subGroupsByNumber); });
    selectionBox->clear();
}

}  // namespace accounts
