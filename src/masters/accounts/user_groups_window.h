#pragma once
// What the two user-group windows share: one grid row per main group with a tick, "Select All",
// Save (all or nothing, then closes) and Exit. The logon name comes from the user window.

#include <QDialog>

#include "masters/accounts/user_groups.h"

class QTableWidget;

namespace accounts {

class UserGroupsWindow : public QDialog {
    Q_OBJECT
public:
    // The logon name as the user window's box holds it.
    QString TxtLogonName;

    void Save();
    void selectAll(bool on);
    // The grid's rows as saved.
    QList<UserGroup> rows() const;

protected:
    UserGroupsWindow(HeadsTable table, QWidget* parent);
    // Wires the form's controls and fills the grid for the logon name.
    void bind(const QString& logonName);

private:
    QTableWidget* grid() const;
    HeadsTable table_;
};

}  // namespace accounts
