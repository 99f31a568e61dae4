#pragma once
// "Account Fixes": the house defaults of a new client's brokerage, charge and tax switches, saved
// only after the administrator's password has been typed.

#include <QWidget>
#include <memory>

namespace Ui {
class acfixes;
}

class acfixes : public QWidget {
    Q_OBJECT
public:
    explicit acfixes(QWidget* parent = nullptr);
    ~acfixes() override;

    // From the main menu: beside the other windows.
    static void open(QWidget* parent);
    // From the client master: modal, or the open one brought to the front.
    static void openModal(QWidget* parent);

    void load();
    void save();

private:
    std::unique_ptr<Ui::acfixes> ui_;
};
