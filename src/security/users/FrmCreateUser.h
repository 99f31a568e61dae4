#pragma once
// "Create New User": creates, changes and deletes the users of USERFILE and sets the company's
// data lock date. Administrator only. A user's password is never shown: the box starts empty
// and a save changes the password only when one was typed.
//
// The pickers of later subsystems come through the kit's opener table, each given the login name
// (input "TxtLogonName"): "grouphelp" (hands back the chosen sub-group's description),
// "GroupHelpNew", "GroupHelp_Opbal" and "Clntsec". A button whose picker nobody registered is
// disabled.

#include <QDialog>
#include <memory>

namespace Ui {
class FrmCreateUser;
}

class FrmCreateUser : public QDialog {
    Q_OBJECT
public:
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
    // Opens the picker of that name on the user of the login box.
    QVariant openPicker(const QString& name);

    std::unique_ptr<Ui::FrmCreateUser> ui_;
};
