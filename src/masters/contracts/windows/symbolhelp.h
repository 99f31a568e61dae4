#pragma once
// "Symbol Help": picks an underlying symbol and its instrument type from the symbol master. One
// picker serves the whole program and keeps its members between showings.

#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class symbolhelp;
}

class symbolhelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit symbolhelp(QWidget* parent = nullptr);
    ~symbolhelp() override;

    static symbolhelp& instance();

    struct Choice {
        QString instrumentType;
        QString symbol;
    };
    // The symbols of the type (all when empty); empty when closed without a choice.
    static std::optional<Choice> pick(QWidget* parent, const QString& instrumentType = {});

    QString v_instype;  // in: type filter (empty: all); out: the chosen row's type
    QString V_symbol;   // out: the chosen symbol (kept when closed without a choice)

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::symbolhelp> ui_;
};
