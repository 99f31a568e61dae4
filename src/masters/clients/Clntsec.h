#pragma once
// "Client Master Sec": the field locks of one user ticked or unticked and saved, and one user's
// locks copied to another user or to all. For the administrator only.

#include <QDialog>
#include <memory>

namespace Ui {
class Clntsec;
}

class Clntsec : public QDialog {
    Q_OBJECT
public:
    explicit Clntsec(QWidget* parent = nullptr);
    ~Clntsec() override;

    // Modal; the administrator only.
    static void open(QWidget* parent);

    // Shows the flags of the user chosen in the user list.
    void CLNTSEC_DETAIL();
    void Command1_Click();  // Save
    void Command3_Click();  // Proceed (copy)

private:
    std::unique_ptr<Ui::Clntsec> ui_;
};
