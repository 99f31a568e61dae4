/*
 * Lists the settlement types of the station in v_exchange, which has to be set before the list is
 * read; a click in the type column goes through choose, and take leaves the letter in v_sett.
 */
#include "masters/settlement/setthelp.h"

#include <QHeaderView>

#include "common/window/grid.h"
#include "masters/settlement/settlement_types.h"
#include "ui_setthelp.h"

using namespace settlement;

namespace {
constexpr int kTypeColumn = 1;  // after the narrow blank column
}

setthelp::setthelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::setthelp>()) {
    ui_->setupUi(this);
    // One width for each of the six cells that list puts in a row.
    bindPicker(nullptr, ui_->Grid1, ui_->cmdExit, {300, 800, 3000, 800, 800, 800});
    ui_->Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, &setthelp::cellClicked);
}

setthelp::~setthelp() = default;

kit::PickList setthelp::list(const QString*) {
    kit::PickList l;
    // The empty first cell keeps the type at kTypeColumn, where take reads it.
    for (const SettType& t : ListSettTypes(v_exchange))
        l.rows.append({QString(), t.type, t.description, t.toGap, t.payinGap, t.payoutGap});
    return l;
}

void setthelp::cellClicked(int row, int column) {
    if (column == kTypeColumn) choose(row);
}

void setthelp::take(int row) { v_sett = kit::cell(grid(), row, kTypeColumn); }
