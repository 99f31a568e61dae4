/*
 * Lists the contracts of the type in conttype, which a caller sets before pickNow, and copies the
 * chosen row into V_symbol and v_expdate.
 */
#include "masters/contracts/windows/inshelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/contracts/windows/picker_queries.h"
#include "ui_inshelp.h"

inshelp::inshelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::inshelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->txtSearch, ui_->Grid1, ui_->cmdClose, {200});
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, &inshelp::cellClicked);
}

inshelp::~inshelp() = default;

inshelp& inshelp::instance() {
    static inshelp* picker = new inshelp;
    return *picker;
}

std::optional<inshelp::Choice> inshelp::pick(QWidget*, const QString& type) {
    inshelp& p = instance();
    p.conttype = type;
    if (!p.pickNow()) return std::nullopt;
    return Choice{p.V_symbol, p.v_expdate};
}

kit::PickList inshelp::list(const QString* search) {
    return contracts::instrumentContractList(conttype, search ? *search : QString());
}

void inshelp::cellClicked(int row, int column) {
    if (column == 0) choose(row);
}

void inshelp::take(int row) {
    // The column numbers follow the SELECT in instrumentContractList: 0 blank, 1 type, 2 symbol, 3
    // expiry, 4 lot size. Reordering it means changing them here too.
    V_symbol = kit::cell(grid(), row, 2);
    v_expdate = kit::cell(grid(), row, 3);
}
