#pragma once
// "Account Head Detail": the ledger accounts that are not clients, with their group, branch,
// sub-branch and opening balance. Its hidden item "ac" opens the capital-market variant.

#include <memory>

#include "masters/accounts/account_head_window.h"

namespace Ui {
class acheadmst;
}

class acheadmst : public accounts::AccountHeadWindow {
    Q_OBJECT
public:
    explicit acheadmst(QWidget* parent = nullptr);
    ~acheadmst() override;
    // From the main menu (modeless, one instance).
    static acheadmst* open(QWidget* parent);

private:
    std::unique_ptr<Ui::acheadmst> ui_;
};
