#pragma once
// "Instrument Help": picks a contract (symbol and expiry) of one instrument type for the contract
// specification window. A click in the blank first column chooses the row.

#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class inshelp;
}

class inshelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit inshelp(QWidget* parent = nullptr);
    ~inshelp() override;

    static inshelp& instance();

    struct Choice {
        QString symbol;
        QString expiry;  // dd-mm-yyyy
    };
    // The contracts of exactly the type (none when empty); empty when closed without a choice.
    static std::optional<Choice> pick(QWidget* parent, const QString& conttype);

    QString conttype;   // in: the instrument type listed
    QString V_symbol;   // out (kept when closed without a choice)
    QString v_expdate;  // out, dd-mm-yyyy

    // A click in the blank first column chooses the row; in any other column it does nothing.
    void cellClicked(int row, int column);

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::inshelp> ui_;
};
