#pragma once
// "Check Bounce Mails": reads the broker's mailbox over POP3, lists the notices and records the
// bounces of clients with a contract note of the day.

#include <QDialog>
#include <memory>

namespace Ui {
class FrmBouncmail;
}

class FrmBouncmail : public QDialog {
    Q_OBJECT
public:
    explicit FrmBouncmail(QWidget* parent = nullptr);
    ~FrmBouncmail() override;

    static void open(QWidget* parent);

    void Command1_Click();  // "Check Bounce"
    const QString& segmentCode() const { return segment_; }

    // The test mails to the installation's test recipient; nothing calls them. True when the
    // server took the mail, else false with the reason.
    bool email1(QString* error = nullptr);
    bool SendOutlookMail(QString* error = nullptr);
    bool SendTestMails(QString* error = nullptr);

private:
    void load();
    bool GET_POP3();
    void showRows(const QList<QStringList>& rows);
    std::unique_ptr<Ui::FrmBouncmail> ui_;
    QString segment_;
};
