#pragma once
// "Holiday Help": every holiday; a click in a row's first column picks it.

#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class HolidayHelp;
}

class HolidayHelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit HolidayHelp(QWidget* parent = nullptr);
    ~HolidayHelp() override;

    QString v_hdate;   // the picked date, dd-mm-yyyy
    QString v_reason;  // the picked reason

    // A click in a cell: the blank first column picks the row.
    void cellClicked(int row, int column);

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::HolidayHelp> ui_;
};
