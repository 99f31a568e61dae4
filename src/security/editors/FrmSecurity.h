#pragma once
// "Security" with three flags: a user's rights on each menu item of the main window
// (FOMNUFILE), shown for the node clicked in the menu tree and written at each click on a flag.
// The flags shown belong to the user and menu they were read for; choosing another user clears
// them until a node is clicked again.

#include <QDialog>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class FrmSecurity;
}

class FrmSecurity : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurity(QWidget* parent = nullptr);
    ~FrmSecurity() override;

    // Shows the window modally, or refuses when the logged-in user is not the administrator.
    static void open(QWidget* parent);

    // "User Display": the user lists and the menu tree.
    void Command1_Click();
    // Writes the three boxes into the row of the user and menu shown.
    void SECUPDATE();
    // "Save Security": copies every right of "From" onto "To".
    void CmdOk_Click();

private:
    void nodeClicked(QTreeWidgetItem* node);
    void flagClicked(QObject* box);
    void userChanged(const QString& text);
    void setHeights(int windowTwips, int treeTwips);

    std::unique_ptr<Ui::FrmSecurity> ui_;
    QString shownUser_;  // the user whose flags the boxes show
    QString menuName_;   // the menu whose flags the boxes show
};
