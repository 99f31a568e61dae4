#pragma once
// "Security" with five flags: one main menu's rights rows of a user (FOMNUFILENEW) in a grid of
// check boxes, saved back row by row; copying all rights of one user onto another; and, from the
// grid's pop-up menu, locking one item or giving one row's flags to every user. The grid belongs
// to the user it was loaded for: a save writes that user's rows, and choosing another user
// empties it.

#include <QDialog>
#include <memory>

#include "security/editors/rights_editing.h"

class QMenu;

namespace Ui {
class FrmSecurityNew;
}

class FrmSecurityNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityNew(QWidget* parent = nullptr);
    ~FrmSecurityNew() override;

    // Shows the window modally, or refuses when the logged-in user is not the administrator.
    static void open(QWidget* parent);

    // Choosing a main menu: loads the grid for the user in the user box.
    void Combo2_Click();
    // "SAVE(F9)".
    void Command2_Click();
    // "Proceed": copies all rights of "From User" onto "To User".
    void Command3_Click();
    // The pop-up actions on the row of the grid's active cell.
    void LockForAllUsers_Click();
    void SaveForAllUsers_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadUsers();
    void clearGrid();
    void fillGrid(const std::vector<security::RightsRow>& rows);
    void reloadGrid();
    security::RightsRow gridRow(int row) const;
    // "Full Lock" ticked in a row leaves no other right in it.
    void applyFullLock(int row);
    void cellChanged(int row, int column);
    void showPopup(int row, const QPoint& globalPos);

    std::unique_ptr<Ui::FrmSecurityNew> ui_;
    QMenu* popup_ = nullptr;
    QString gridUser_;    // the user the grid was loaded for
    QString gridMenuId_;  // and the main menu
    bool filling_ = false;
};
