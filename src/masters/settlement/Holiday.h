#pragma once
// "Holiday Calender": the trading holidays, the holiday-file import and the series master.

#include <QDialog>
#include <memory>

namespace Ui {
class Holiday;
}

class Holiday : public QDialog {
    Q_OBJECT
public:
    explicit Holiday(QWidget* parent = nullptr);
    ~Holiday() override;

    // From the main menu: opens the window, or brings the open one to the front.
    static Holiday* open(QWidget* parent);

    void SaveHoliday();
    void DeleteHoliday();
    void ImportHolidays();
    void SaveSeries();
    // On leaving "Date": the reason of the date's holiday.
    void ShowHoliday();
    // On leaving "Series": the row of the code.
    void ShowSeries();
    void PickHoliday();
    // Clears "Holiday For".
    void ref();
    void series_show();

private:
    // Clears "Holiday For" and puts today's date into "Date".
    void resetHoliday();
    // The date of "Date"; refused with "Invalid Date!" when it is none.
    QDate holidayDate();

    std::unique_ptr<Ui::Holiday> ui_;
};
