#pragma once
// What the two log report windows share: their buttons and keys, the client box in capitals, the
// date boxes at today and the document types.

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mailing {

struct LogWindowControls {
    QPushButton* view;   // View(F11)
    QPushButton* print;  // Print(F12)
    QPushButton* exit;   // Exit, also Esc
    QLineEdit* dateFrom;
    QLineEdit* dateTo;
    QLineEdit* client;
    QComboBox* docTypes;
};

void wireLogWindow(QWidget* window, const LogWindowControls& c, const std::function<void()>& view,
                   const std::function<void()>& print);

}  // namespace mailing
