#pragma once
// "Account Head Detail" with the capital-market fields: the service-tax flag, the security
// account, and filing an account as an introducer under "Current Liabilities". No sub-branch.

#include <QString>
#include <memory>

#include "masters/accounts/account_head_window.h"

namespace Ui {
class acheadmst_cap;
}

class acheadmst_cap : public accounts::AccountHeadWindow {
    Q_OBJECT
public:
    explicit acheadmst_cap(QWidget* parent = nullptr);
    ~acheadmst_cap() override;
    // Modal, from the hidden item of the account head master (and the opener table).
    static void open(QWidget* parent);

    // The account the remarks window works on.
    QString CLIENTCODE;
    // Hands "A/c Code" to the remarks window and shows it; no control of this window runs it.
    void remarks();

    void balanceSheetChosen();
    void introducerChosen();

protected:
    void afterRef() override;

private:
    std::unique_ptr<Ui::acheadmst_cap> ui_;
};
