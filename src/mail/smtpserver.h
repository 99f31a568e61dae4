#pragma once
// "SMTP Server Detail Edit/Entry": the company's SMTP server, login and certificate mail id (PARA).

#include <QWidget>
#include <memory>

namespace Ui {
class smtpserver;
}

class smtpserver : public QWidget {
    Q_OBJECT
public:
    explicit smtpserver(QWidget* parent = nullptr);
    ~smtpserver() override;

    static void open(QWidget* parent);

    void Command1_Click();  // &Save

private:
    void load();
    std::unique_ptr<Ui::smtpserver> ui_;
};
