/*
 * Runs a modal picker around three steps a subclass supplies: prepare sets up the inputs, list
 * gives the rows and take stores the chosen one. bindPicker must run before the first showing,
 * because showEvent and showList use the grid it stores. Each showing clears the previous choice,
 * and only choose sets it again.
 */
#include "common/window/pick_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "platform/ui/widgets.h"

namespace kit {

PickDialog::PickDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

void PickDialog::bindPicker(QLineEdit* searchBox, QTableWidget* grid, QAbstractButton* closeButton, QList<int> widthsTwips) {
    search_ = searchBox;
    grid_ = grid;
    widths_ = std::move(widthsTwips);
    if (search_) {
        ui::typeCapitals(search_);
        connect(search_, &QLineEdit::textChanged, this, &PickDialog::search);
    }
    if (closeButton) {
        if (closeButton->text().isEmpty()) pictureButton(closeButton, QStyle::SP_DialogCloseButton);
        connect(closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    }
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // activated: double-click, or Enter on the current row.
    connect(grid_, &QTableWidget::activated, this, [this](const QModelIndex& i) { choose(i.row()); });
    ui::enableEnterMovesNext(this);
}

bool PickDialog::pickNow() {
    // exec shows the dialog, so showEvent has reset chosen_ by the time this returns; leaving
    // through reject keeps it false.
    exec();
    return chosen_;
}

void PickDialog::showEvent(QShowEvent* e) {
    chosen_ = false;
    if (search_) {
        // Without the blocker, clearing old text would run a search before prepare has set the
        // inputs.
        const QSignalBlocker quiet(search_);
        search_->clear();
        // Typing starts a search, wherever the last showing left the focus.
        search_->setFocus();
    }
    guarded(this, [this] { prepare(); });
    showList(nullptr);
    QDialog::showEvent(e);
}

void PickDialog::search(const QString& text) { showList(&text); }

void PickDialog::refresh() {
    const QString t = search_ ? search_->text() : QString();
    // An empty box is passed as nullptr, the same as at a new showing.
    showList(t.isEmpty() ? nullptr : &t);
}

void PickDialog::showList(const QString* searchText) {
    guarded(this, [&] {
        const PickList l = list(searchText);
        GridSpec spec;
        spec.headers = l.headers;
        spec.widthsTwips = widths_;
        spec.readOnly = true;
        spec.selectRows = true;
        spec.stretchLast = false;
        fillGrid(grid_, l.rows, spec);
    });
}

void PickDialog::choose(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    // When take fails, the picker stays open with chosen_ still false, so another row can be
    // tried.
    if (!guarded(this, [&] { take(row); })) return;
    chosen_ = true;
    accept();
}

}  // namespace kit
