#pragma once
// "Narration Master": the standing narrations, edited in a grid and saved as a whole.

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class NarrMst;
}

class NarrMst : public QDialog {
    Q_OBJECT
public:
    explicit NarrMst(QWidget* parent = nullptr);
    ~NarrMst() override;
    // Off the menus: the opener table shows it.
    static NarrMst* open(QWidget* parent);

    void Save();
    // Removes the grid row of the current cell (the table changes at the next Save).
    void DeleteRow();
    QStringList lines() const;

private:
    std::unique_ptr<Ui::NarrMst> ui_;
};
