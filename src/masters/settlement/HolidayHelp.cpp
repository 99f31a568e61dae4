#include "masters/settlement/HolidayHelp.h"

#include "common/text/date_text.h"
#include "common/window/grid.h"
#include "masters/settlement/holidays.h"
#include "ui_HolidayHelp.h"

using namespace settlement;

HolidayHelp::HolidayHelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::HolidayHelp>()) {
    ui_->setupUi(this);
    bindPicker(nullptr, ui_->Grid1, ui_->cmdClose, {300, 1500, 3000});
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, &HolidayHelp::cellClicked);
}

HolidayHelp::~HolidayHelp() = default;

kit::PickList HolidayHelp::list(const QString*) {
    kit::PickList l;
    for (const HolidayRow& h : ListHolidays()) l.rows.append({QString(), common::dateText(h.date), h.reason});
    return l;
}

void HolidayHelp::cellClicked(int row, int column) {
    if (column == 0) choose(row);
}

void HolidayHelp::take(int row) {
    v_hdate = kit::cell(grid(), row, 1);
    v_reason = kit::cell(grid(), row, 2);
}
