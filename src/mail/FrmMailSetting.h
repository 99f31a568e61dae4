#pragma once
// "Mail Server Setting": the outgoing and incoming mail server, account and port (MSGSETUP).

#include <QDialog>
#include <memory>

#include "mail/mail_settings.h"

namespace Ui {
class FrmMailSetting;
}

class FrmMailSetting : public QDialog {
    Q_OBJECT
public:
    explicit FrmMailSetting(QWidget* parent = nullptr);
    ~FrmMailSetting() override;

    static void open(QWidget* parent);

    void Command1_Click();  // Save
    void Command2_Click();  // Refresh

private:
    void load();
    mailing::MsgSetup values() const;
    std::unique_ptr<Ui::FrmMailSetting> ui_;
};
