#pragma once
// "Daily Task Check List": the daily task flags of a date range for an exchange. No menu opens it.

#include <QWidget>
#include <memory>

namespace Ui {
class DailyTaskCheckList;
}

class DailyTaskCheckList : public QWidget {
    Q_OBJECT
public:
    explicit DailyTaskCheckList(QWidget* parent = nullptr);
    ~DailyTaskCheckList() override;

    static DailyTaskCheckList* open(QWidget* parent);

    void Show();

private:
    std::unique_ptr<Ui::DailyTaskCheckList> ui_;
};
