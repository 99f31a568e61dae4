#pragma once
// "Create New User": creates, changes and deletes the users of USERFILE and sets the company's
// data lock date. Administrator only. A user's password is never shown: the box starts empty
// and a save changes the password only when one was typed.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class FrmCreateUser;
}

class FrmCreateUser : public QDialog {
    Q_OBJECT
public:
    // The pickers of other subsystems that the window opens. Each works on the user named in the
    // window's TxtLogonName; a button whose picker is not set is disabled.
    struct Pickers {
        std::function<QString(QWidget*)> chooseGroup;         // account group: a sub-group's description, or empty
        std::function<void(QWidget*)> voucherHeads;           // main groups for voucher entry
        std::function<void(QWidget*)> openingBalanceHeads;    // main groups for opening balances
        std::function<void(QWidget*)> clientMasterSecurity;   // client-master field security
    };
    static Pickers& pickers();

    explicit FrmCreateUser(QWidget* parent = nullptr);
    ~FrmCreateUser() override;

    // Shows the window modally, or refuses when the logged-in user is not the administrator.
    static void open(QWidget* parent);

    // Resets the user fields; the login name and the data lock date stay.
    void ref();

    void CmdSave_Click();
    void CmdDelete_Click();
    void CmdChange_Click();

private:
    // Leaving the login name: the user of that name, or a new one.
    void pickUser();
    // The data lock date less the user's unlock days.
    void showUserLockDate();
    void chooseGroup();

    std::unique_ptr<Ui::FrmCreateUser> ui_;
};
