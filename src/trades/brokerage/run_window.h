#pragma once
// What the brokerage run windows share: Enter moves on, F9 proceeds, Esc exits; From is normalised
// when left and copied into To ("Invalid Date!" otherwise, the focus back on it); the client is
// upper-cased when left and refused when no account has that code ("Invalid Client Code!").

#include <QObject>

class QLineEdit;
class QPushButton;
class QWidget;

namespace brokerage {

class RunWindowBoxes : public QObject {
public:
    // emptyFrom: an empty From passes (and empties To).
    RunWindowBoxes(QWidget* window, QLineEdit* from, QLineEdit* to, QLineEdit* client, QPushButton* proceed, QPushButton* exit,
                   bool emptyFrom);
    // The window goes: leaving a box now checks nothing.
    void closing();

private:
    void fromLeft();
    void clientLeft();

    QWidget* window_;
    QLineEdit *from_, *to_, *client_;
    bool emptyFrom_;
    bool closing_ = false;
};

}  // namespace brokerage
