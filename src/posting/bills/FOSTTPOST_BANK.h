#pragma once
// "STT Posting(BANK)": posts the STT of a trade date and exchange from the exchange's STT file
// against the clearing bank, after the operator confirms the amount; "Delete Posting" removes it.

#include <QWidget>
#include <memory>

namespace Ui {
class FOSTTPOST_BANK;
}

class FOSTTPOST_BANK : public QWidget {
    Q_OBJECT
public:
    explicit FOSTTPOST_BANK(QWidget* parent = nullptr);
    ~FOSTTPOST_BANK() override;

    static FOSTTPOST_BANK* open(QWidget* parent);

    // "Proceed(F9)".
    void Command2_Click();

private:
    void exchangePicked();
    // The trade date plus the shown exchange's posting interval; false when the trade date is none.
    bool proposePostingDate();
    void tradeDateLeft();
    void SetImpPath();

    std::unique_ptr<Ui::FOSTTPOST_BANK> ui_;
};
