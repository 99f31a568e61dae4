#pragma once
// "Contract Help": picks a contract name from the contract master, or, in the daily-price mode,
// a contract with its option type and strike from a day's closing prices. One picker serves the
// whole program and keeps its members between showings.

#include <QDate>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class conthelp;
}

class conthelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit conthelp(QWidget* parent = nullptr);
    ~conthelp() override;

    // The program's picker.
    static conthelp& instance();

    struct Choice {
        QString contract;
        QString optionType;  // daily-price mode
        double strike = 0;   // daily-price mode
    };
    // Contract-master mode: contracts expiring on or after the date (any when not set) of the
    // type (any when empty). Empty when the operator closed the picker without a choice.
    static std::optional<Choice> pick(QWidget* parent, const QDate& expiryFrom, const QString& instrumentType = {});
    // Daily-price mode: the prices of the day (dd-mm-yyyy) whose name begins with the type.
    static std::optional<Choice> pickDailyPrice(QWidget* parent, const QString& priceDate,
                                                const QString& instrumentType = {});

    // Inputs.
    QDate v_expdate;
    QString V_INS_TYPE;
    bool v_helpfromCN = false;  // set back to false whenever the picker closes
    QString CN_Date;
    // Outputs (kept when the picker closes without a choice).
    QString v_cont;
    QString v_opttype;
    double v_stkprice = 0;

    void done(int r) override;

protected:
    void prepare() override;
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    // Shows the picker with the inputs set; the choice, or none.
    std::optional<Choice> run();
    std::unique_ptr<Ui::conthelp> ui_;
};
