#pragma once
// "DP Client Help": picks a depository participant; the list narrows to the names that begin with the search text.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class dpclienthelp;
}

class dpclienthelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit dpclienthelp(QWidget* parent = nullptr);
    ~dpclienthelp() override;

    // The opener of the table: {V_Code, v_name} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString V_Code;  // out: participant id
    QString v_name;  // out: participant name

protected:
    void showEvent(QShowEvent* e) override;
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::dpclienthelp> ui_;
};
