#pragma once
// "Settlement Query": the settlements newest first, narrowed by the start of a number; a chosen
// row sets the schedule window's station, type and number.

#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class settq;
}

class settqq;

class settq : public kit::PickDialog {
    Q_OBJECT
public:
    explicit settq(settqq* schedule);
    ~settq() override;

    // Lists every settlement, in the order the server returns them.
    void Refresh();

protected:
    // Without a filter the "S" settlements; an emptied filter keeps the rows shown.
    kit::PickList list(const QString* search) override;
    // Hands the settlement of the grid row back to the schedule window.
    void take(int row) override;

private:
    std::unique_ptr<Ui::settq> ui_;
    settqq* schedule_;
    kit::PickList shown_;
    bool everything_ = false;
};
