#pragma once
// Small window helpers: the hourglass, Enter as Tab, and the dd-mm-yyyy date box.

#include <QDate>
#include <QLineEdit>
#include <QObject>
#include <QString>

namespace ui {

// The hourglass for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Letters typed into the box become capitals as they are typed (one text change per key).
void typeCapitals(QLineEdit* box);

// Enter (and keypad Enter) in an entry control of the window moves the focus to the next
// control, as Tab does. Buttons keep Enter as a press.
void enableEnterMovesNext(QWidget* window);

// Date text rules of the entry fields: the typed six or eight digits are rewritten to
// dd-mm-yyyy when the third character is not "-" ("20" goes in front of a two-digit year).
QString rewriteDateText(const QString& text);
// Lenient day-first reading: d-m-yyyy with "-", "/", "." or blanks (runs of them count as one),
// two-digit years, and three-letter month names. False for impossible days such as 31-02-2024.
bool readDateText(const QString& text, QDate* out = nullptr);
inline QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

// A text box for dates: on leaving it rewrites the text and, when it does not read as a date,
// shows "Invalid Date" and keeps the focus there.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& d) { setText(dateText(d)); }
    // Applies the rules now; returns false (after the message) when the text is not a date.
    bool check();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool checking_ = false;
};

}  // namespace ui
