#pragma once
// The login: checks the user against USERFILE, keeps one workstation per single-login user,
// applies the user's rights to the main window and logs the session. db.ini in the program folder
// can log a user in without typing.

#include <QWidget>
#include <memory>

namespace Ui {
class login;
}

class Main;

class login : public QWidget {
    Q_OBJECT
public:
    explicit login(Main* main);
    ~login() override;

    // "&Login".
    void Command2_Click();
    // Activation: the automatic login from db.ini.
    void Form_Activate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    // The login steps; false when another workstation holds the user (nothing written then).
    // Throws kit::Refusal for an unknown user or a wrong password, db::DbError on the way.
    bool logIn();

    std::unique_ptr<Ui::login> ui_;
    Main* main_;
};
