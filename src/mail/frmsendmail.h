#pragma once
// "Sending Digital Mails": collects a day's client documents into the upload folder (Get Data),
// then signs, encrypts, mails and logs them (Proceed). Its menu opens the log report, the mail
// server settings, the bounce check and the bounce log.

#include <QDialog>
#include <QList>
#include <memory>

#include "mail/document_collection.h"

namespace Ui {
class frmsendmail;
}

class frmsendmail : public QDialog {
    Q_OBJECT
public:
    explicit frmsendmail(QWidget* parent = nullptr);
    ~frmsendmail() override;

    static void open(QWidget* parent);

    void Get_Digital();        // fills the Digital Id list
    void FileList();           // the chosen folder's file names into the internal list
    void Command3_Click();     // "Get Data"
    void Command1_Click();     // "Proceed"
    void Command2_Click();     // the hidden decryption test

    // The state the runs read, as the controls stand.
    mailing::CollectionInput input() const;
    const QString& segmentName() const { return segment_; }

private:
    void load();
    void fileTypeChosen();
    void segmentChosen(int option);
    void Combo2_Click();
    void showRows();
    void refuse(const mailing::FailedCheck& failed);

    std::unique_ptr<Ui::frmsendmail> ui_;
    QString segment_;
    QString configuredBody_;
    QList<mailing::ListedFile> rows_;
};
