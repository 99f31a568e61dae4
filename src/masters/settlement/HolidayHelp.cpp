#include "masters/settlement/HolidayHelp.h"

#include "masters/settlement/holidays.h"
#include "masters/settlement/window_helpers.h"
#include "ui_HolidayHelp.h"

using namespace settlement;

HolidayHelp::HolidayHelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::HolidayHelp>()) {
    ui_->setupUi(this);
    setModal(true);
    const int widths[] = {20, 100, 200};  // in proportion to the list's twips
    for (int c = 0; c < 3; ++c) ui_->Grid1->setColumnWidth(c, widths[c]);
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, &HolidayHelp::cellClicked);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    guarded(this, [this] {
        QList<QStringList> rows;
        for (const HolidayRow& h : ListHolidays()) rows.append({QString(), dmy(h.date), h.reason});
        fillGrid(ui_->Grid1, rows);
    });
}

HolidayHelp::~HolidayHelp() = default;

void HolidayHelp::cellClicked(int row, int column) {
    if (column != 0 || row < 0 || row >= ui_->Grid1->rowCount()) return;
    v_hdate = ui_->Grid1->item(row, 1) ? ui_->Grid1->item(row, 1)->text() : QString();
    v_reason = ui_->Grid1->item(row, 2) ? ui_->Grid1->item(row, 2)->text() : QString();
    accept();
}
