/*
 * Lists settlements for picking and hands the chosen row to the schedule window, splitting its
 * number into station, type and number.
 */
#include "masters/settlement/settq.h"

#include "common/window/grid.h"
#include "masters/settlement/settlement_number.h"
#include "masters/settlement/settlement_schedule.h"
#include "masters/settlement/settqq.h"
#include "ui_settq.h"

using namespace settlement;

settq::settq(settqq* schedule) : kit::PickDialog(schedule), ui_(std::make_unique<Ui::settq>()), schedule_(schedule) {
    ui_->setupUi(this);
    bindPicker(ui_->txtSettNo, ui_->Grid1, ui_->cmdExit);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &settq::Refresh);
}

settq::~settq() = default;

kit::PickList settq::list(const QString* search) {
    if (search && search->isEmpty() && !everything_) return shown_;
    if (everything_)
        shown_.rows = ListSettlements({}, false);
    else
        shown_.rows = ListSettlements(search ? *search : QStringLiteral("S"));
    return shown_;
}

void settq::Refresh() {
    // The flag is up only for this reload, so later typing filters by prefix again.
    everything_ = true;
    refresh();
    everything_ = false;
}

void settq::take(int row) {
    const QString no = kit::cell(grid(), row, 0);
    const SettNoParts parts = SplitSettNo(no);
    // The station goes first: changing it refills the schedule window's type list, which would
    // drop a type chosen earlier.
    if (const QString name = StationName(parts.station); !name.isEmpty()) schedule_->chooseStationName(name);
    if (const QString des = TypeDescriptionOfLetter(parts.type, parts.station); !des.isEmpty())
        schedule_->chooseTypeDescription(des);
    // The number is handed over only while its row still exists.
    if (FindSettlement(no)) schedule_->setSettNumber(parts.number);
}
