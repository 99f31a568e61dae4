#pragma once
// "Edit/View Credits": the depository transactions waiting for the deposit ledger, mapped to
// client and scrip codes, listed, corrected and exported. Off the menus (the main window's
// command shows it).

#include <QDialog>
#include <memory>

class QPoint;

namespace Ui {
class FltEdit;
}

class FltEdit : public QDialog {
    Q_OBJECT
public:
    explicit FltEdit(QWidget* parent = nullptr);
    ~FltEdit() override;
    static FltEdit* open(QWidget* parent);

    void Show();
    void Save();
    void Export();
    void UpdateSettlementNo();
    void Initialize();
    void DeleteTransaction();
    // The step label of the Show under way.
    QString stepLabel() const { return step_; }

private:
    void popupAt(const QPoint& global);
    void clientCellLeft(int row);
    void showDate(int row);
    // The grid's moves: "Sett No" and "Scripcd" side by side, "Client Cd" on to the next row.
    void cellMoved(int row, int column, int fromRow, int fromColumn);
    bool moving_ = false;
    std::unique_ptr<Ui::FltEdit> ui_;
    QString step_;
};
