#pragma once
// "Settlement Type Help": the types of one station; a click in the type column hands the letter back.

#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class setthelp;
}

class setthelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit setthelp(QWidget* parent = nullptr);
    ~setthelp() override;

    QString v_exchange;  // set by the caller: the station whose types are listed
    QString v_sett;      // read by the caller: the type letter chosen (kept between showings)

    // A click in a cell: the type column chooses the row's type.
    void cellClicked(int row, int column);

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::setthelp> ui_;
};
