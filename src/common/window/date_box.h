#pragma once
// The date box of every window: dd-mm-yyyy, checked when it is left, by default the server's date.

#include <QDate>
#include <QLineEdit>

namespace kit {

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // The date of the text; invalid when the text is empty or not a date.
    QDate date() const;
    void setDate(const QDate& d);
    // Today as the database server counts it (the broker's time zone), never the workstation's clock.
    void setToday();
    // Applies the rules now (common::CheckDateBox); false (after "Invalid Date") when the text is not a date.
    bool check();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool checking_ = false;
};

// Today as the database server counts it.
QDate today();

// Attaches the date-box check to a plain line edit of a form (on leaving it).
void checkDateOnLeave(QLineEdit* box);

}  // namespace kit
