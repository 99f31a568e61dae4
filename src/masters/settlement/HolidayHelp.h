#pragma once
// "Holiday Help": every holiday; a click in a row's first column picks it.

#include <QDialog>
#include <memory>

namespace Ui {
class HolidayHelp;
}

class HolidayHelp : public QDialog {
    Q_OBJECT
public:
    explicit HolidayHelp(QWidget* parent = nullptr);
    ~HolidayHelp() override;

    QString v_hdate;   // the picked date, dd-mm-yyyy
    QString v_reason;  // the picked reason

    void cellClicked(int row, int column);

    Ui::HolidayHelp* form() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::HolidayHelp> ui_;
};
