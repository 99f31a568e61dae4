#pragma once
// "Security Deposit Entry": one receipt or issue of a scrip for a client, with the counter
// accounts that take the other side. Off the menus (the main window's command shows it).

#include <QDialog>
#include <memory>

namespace Ui {
class Secdeposentry;
}

class Secdeposentry : public QDialog {
    Q_OBJECT
public:
    explicit Secdeposentry(QWidget* parent = nullptr);
    ~Secdeposentry() override;
    static Secdeposentry* open(QWidget* parent);

    // Empties the boxes; today's date, "F&O" and "Received".
    void Refresh();
    void Save();
    void ClientHelp();
    void ScripHelp();
    // The client's holding of the scrip into the Stock box (a pick of the delivery type).
    void showStock();

private:
    bool checkClient();
    bool checkScrip();
    void quantityLeft();
    std::unique_ptr<Ui::Secdeposentry> ui_;
};
