#pragma once
// The pick buttons of the brokerage windows: the client list (clienthelp) and the branch list
// (BRHELP) belong to other subsystems and are opened by name; a button stays disabled until its
// list exists.

#include <QString>
#include <functional>

class QAbstractButton;

namespace brokerage {

struct Picked {
    QString code;  // clienthelp's Client, BRHELP's v_brcode
    QString name;  // clienthelp's v_name
};

// Wires the button to the list of that name: a choice is handed to `take`.
void pickButton(QAbstractButton* button, const QString& listName, std::function<void(const Picked&)> take);

}  // namespace brokerage
