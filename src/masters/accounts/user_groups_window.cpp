/*
 * Shows the main groups as a grid of tick rows and stores the ticks for one logon name. bind()
 * connects the controls and fills the grid through userGroups(); from then on the grid holds the
 * state, which selectAll() changes and rows() reads back for Save(). A row counts as a group only
 * when its code in column 2 is not empty.
 */
#include "masters/accounts/user_groups_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"

namespace accounts {

namespace {
// The grid holds this many group rows at least, more when there are more main groups.
constexpr int kGroupRows = 14;
}

UserGroupsWindow::UserGroupsWindow(HeadsTable table, QWidget* parent) : QDialog(parent), table_(table) { setModal(true); }

// The control is looked up by its object name, so the form must have been built before bind() runs
// and must keep the names used here.
QTableWidget* UserGroupsWindow::grid() const { return findChild<QTableWidget*>(QStringLiteral("Grid1")); }

void UserGroupsWindow::bind(const QString& logonName) {
    TxtLogonName = logonName;
    connect(findChild<QAbstractButton*>(QStringLiteral("Command1")), &QAbstractButton::clicked, this, &UserGroupsWindow::Save);
    connect(findChild<QAbstractButton*>(QStringLiteral("Command2")), &QAbstractButton::clicked, this, &QDialog::reject);
    connect(findChild<QCheckBox*>(QStringLiteral("Check1")), &QCheckBox::toggled, this, &UserGroupsWindow::selectAll);
    QTableWidget* g = grid();
    g->setColumnCount(4);
    g->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Group Code"), QStringLiteral("Group Description")});
    g->setColumnWidth(0, kit::twips(200));
    g->setColumnWidth(1, kit::twips(400));
    g->setColumnWidth(2, kit::twips(1200));
    g->horizontalHeader()->setStretchLastSection(true);
    kit::guarded(this, [&] {
        const QList<UserGroup> groups = userGroups(table_, logonName);
        // With 5 groups the grid has 14 rows, 9 of them blank; with 20 groups it has 20 rows.
        g->setRowCount(qMax(kGroupRows, static_cast<int>(groups.size())));
        for (int r = 0; r < g->rowCount(); ++r) {
            const UserGroup* u = r < groups.size() ? &groups.at(r) : nullptr;
            g->setItem(r, 0, new QTableWidgetItem);
            auto* tick = new QTableWidgetItem;
            // A blank row gets neither the checkable flag nor a check state, so no box is drawn in
            // it.
            tick->setFlags(u ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
            if (u) tick->setCheckState(u->ticked ? Qt::Checked : Qt::Unchecked);
            g->setItem(r, 1, tick);
            g->setItem(r, 2, new QTableWidgetItem(u ? u->code : QString()));
            g->setItem(r, 3, new QTableWidgetItem(u ? u->description : QString()));
        }
        kit::lockColumns(g, {0, 2, 3});
    });
    // Space ticks the current row.
    g->setCurrentCell(0, 1);
}

// Blank rows are skipped, since setting a check state on them would make a box appear where there
// is no group.
void UserGroupsWindow::selectAll(bool on) {
    QTableWidget* g = grid();
    for (int r = 0; r < g->rowCount(); ++r)
        if (!kit::cell(g, r, 2).isEmpty()) g->item(r, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QList<UserGroup> UserGroupsWindow::rows() const {
    QList<UserGroup> out;
    QTableWidget* g = grid();
    for (int r = 0; r < g->rowCount(); ++r) {
        const QString code = kit::cell(g, r, 2);
        if (code.isEmpty()) continue;
        out.append({code, kit::cell(g, r, 3), g->item(r, 1)->checkState() == Qt::Checked});
    }
    return out;
}

void UserGroupsWindow::Save() {
    // The window closes only after a successful save; otherwise it stays open with its ticks.
    if (kit::runAction(this, [this] { saveUserGroups(table_, TxtLogonName, rows()); })) accept();
}

}  // namespace accounts
