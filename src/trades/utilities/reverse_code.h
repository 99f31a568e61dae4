#pragma once
// "Reverse Code Utility": keeps the client-code reversal map of an exchange, one pair of codes at
// a time, beside the list of the exchange's pairs.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class reverse_code : public QDialog {
    Q_OBJECT
public:
    explicit reverse_code(QWidget* parent = nullptr);

    // Shown modally (from the branch-id window's "&Reverse Code").
    static void open(QWidget* parent);

    // Save: the pair in the two code boxes for the exchange.
    void save();
    // The map of the exchange into the grid, one empty row after it.
    void showData();

private:
    void codeLeft();
    // The grid is a working list: typing in it is checked, never saved.
    void gridCellLeft(int row, int col);
    void pickClient(QLineEdit* code, QLineEdit* name);

    QComboBox* exchange_;
    QLineEdit *code_, *codeName_, *reverse_, *reverseName_;
    QPushButton *codeHelp_, *reverseHelp_, *save_, *exit_;
    QTableWidget* grid_;
    bool gridClicked_ = false;
    bool moving_ = false;
};
