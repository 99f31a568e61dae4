#pragma once
// "Scrip Maintenance Detail ( F & O Segment)": one scrip of the scrip master shown, added,
// changed or deleted. Off the menus (the main window's command shows it).

#include <QDialog>
#include <memory>

namespace Ui {
class SCRIPMAIN;
}

class SCRIPMAIN : public QDialog {
    Q_OBJECT
public:
    explicit SCRIPMAIN(QWidget* parent = nullptr);
    ~SCRIPMAIN() override;
    static SCRIPMAIN* open(QWidget* parent);

    // Shows the row of the code in the code box.
    void showscrip();
    // Empties every box but the code.
    void ref();
    void Save();
    void Delete();
    // Clears the window (the code box too).
    void clear();
    void ScripHelp();

private:
    std::unique_ptr<Ui::SCRIPMAIN> ui_;
};
