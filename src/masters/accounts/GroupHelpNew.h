#pragma once
// "Group Help": the main groups under which a user may enter and edit vouchers.

#include <memory>

#include "masters/accounts/user_groups_window.h"

namespace Ui {
class GroupHelpNew;
}

class GroupHelpNew : public accounts::UserGroupsWindow {
    Q_OBJECT
public:
    GroupHelpNew(QWidget* parent, const QString& logonName);
    ~GroupHelpNew() override;
    // Modal, from the user window with its logon name.
    static void open(QWidget* parent, const QString& logonName);

private:
    std::unique_ptr<Ui::GroupHelpNew> ui_;
};
