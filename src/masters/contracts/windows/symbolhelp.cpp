#include "masters/contracts/windows/symbolhelp.h"

#include <QTableWidget>

#include "common/window/grid.h"
#include "masters/contracts/windows/picker_queries.h"
#include "ui_symbolhelp.h"

symbolhelp::symbolhelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::symbolhelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->txtSearch, ui_->Grid1, ui_->cmdClose);
    // A single click on a row chooses it as well.
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

symbolhelp::~symbolhelp() = default;

symbolhelp& symbolhelp::instance() {
    static symbolhelp* picker = new symbolhelp;
    return *picker;
}

std::optional<symbolhelp::Choice> symbolhelp::pick(QWidget*, const QString& instrumentType) {
    symbolhelp& p = instance();
    p.v_instype = instrumentType;
    if (!p.pickNow()) return std::nullopt;
    return Choice{p.v_instype, p.V_symbol};
}

kit::PickList symbolhelp::list(const QString* search) {
    return contracts::symbolList(v_instype, search ? *search : QString());
}

void symbolhelp::take(int row) {
    v_instype = kit::cell(grid(), row, 0);
    V_symbol = kit::cell(grid(), row, 1);
}
