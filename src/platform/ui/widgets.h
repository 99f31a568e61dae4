#pragma once
// Small window helpers: the hourglass, capitals as typed, Enter as Tab.

#include <QComboBox>
#include <QLineEdit>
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
// The same for an editable list's text; an item of the list, picked or shown, keeps its own case.
void typeCapitals(QComboBox* list);
// Letters typed on the keyboard become capitals; text pasted into the box stays as it is.
void keyCapitals(QLineEdit* box);

// Enter (and keypad Enter) in an entry control of the window moves the focus to the next
// control, as Tab does. Buttons keep Enter as a press.
void enableEnterMovesNext(QWidget* window);

}  // namespace ui
