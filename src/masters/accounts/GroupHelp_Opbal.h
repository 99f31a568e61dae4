#pragma once
// "Active Balance Sheet Heads for Opening Balance": the main groups whose accounts' opening
// balances a user may enter.

#include <memory>

#include "masters/accounts/user_groups_window.h"

namespace Ui {
class GroupHelp_Opbal;
}

class GroupHelp_Opbal : public accounts::UserGroupsWindow {
    Q_OBJECT
public:
    GroupHelp_Opbal(QWidget* parent, const QString& logonName);
    ~GroupHelp_Opbal() override;
    // Modal, from the user window with its logon name.
    static void open(QWidget* parent, const QString& logonName);

private:
    std::unique_ptr<Ui::GroupHelp_Opbal> ui_;
};
