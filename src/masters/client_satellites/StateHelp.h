#pragma once
// "State Help": picks a state by a click on its code (or Enter on the row); the list narrows to the names that begin with the Name box.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class StateHelp;
}

class StateHelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit StateHelp(QWidget* parent = nullptr);
    ~StateHelp() override;

    // The opener of the table: {V_StateCode, V_StateName} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString V_StateCode;  // out
    QString V_StateName;  // out

    // Fills the state list for the Name box.
    void ShowState() { refresh(); }

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::StateHelp> ui_;
};
