#pragma once
// "Brokerage Account Posting": moves each day's brokerage of a range of dates and an exchange into
// the ledger (or, with "Delete Only", removes it), one transaction per day.

#include <QWidget>
#include <memory>

namespace Ui {
class BrokAcPost;
}

class BrokAcPost : public QWidget {
    Q_OBJECT
public:
    explicit BrokAcPost(QWidget* parent = nullptr);
    ~BrokAcPost() override;

    static BrokAcPost* open(QWidget* parent);

    // "&Proceed".
    void Command1_Click();

private:
    std::unique_ptr<Ui::BrokAcPost> ui_;
};
