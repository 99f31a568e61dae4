#pragma once
// The pick-list window: a search box, a grid of choices, a close button. A choice is made by
// double-click or Enter on a row; closing without a choice changes nothing of what the picker
// holds. Each showing starts in an empty search box with the whole list.

#include <QDialog>
#include <QList>

#include "common/window/pick_list.h"

class QAbstractButton;
class QLineEdit;
class QTableWidget;

namespace kit {

class PickDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickDialog(QWidget* parent = nullptr);

    // Fills the grid for the search text (nullptr: no search typed).
    void search(const QString& text);
    // Chooses the grid row; nothing happens without one.
    void choose(int row);
    // True when the last showing ended with a choice.
    bool chosen() const { return chosen_; }
    // Shows the picker modally; true when a choice was made.
    bool pickNow();

protected:
    // Wires the form's controls; widths of the grid's columns in twips.
    void bindPicker(QLineEdit* searchBox, QTableWidget* grid, QAbstractButton* closeButton, QList<int> widthsTwips = {});
    // Inputs into controls, before the list is shown (each showing).
    virtual void prepare() {}
    // The list for the search text (nullptr: none typed). May throw: the error is shown.
    virtual PickList list(const QString* search) = 0;
    // Takes the row's values as the picker's outputs.
    virtual void take(int row) = 0;
    // Shows the list again (after an input control changed).
    void refresh();

    QTableWidget* grid() const { return grid_; }
    void showEvent(QShowEvent* e) override;

private:
    void showList(const QString* search);
    QLineEdit* search_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QList<int> widths_;
    bool chosen_ = false;
};

}  // namespace kit
