/*
 * Lets the user pick a state from a searchable grid and returns its code and name. The base dialog
 * drives the work: it asks list for the rows and calls take for the chosen one, and pick then
 * reads the two fields that take filled.
 */
#include "masters/client_satellites/StateHelp.h"

#include "common/window/grid.h"
#include "masters/client_satellites/client_lists.h"
#include "masters/client_satellites/pick_rows.h"
#include "ui_StateHelp.h"

StateHelp::StateHelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::StateHelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->Grid1, ui_->Command1, {1200, 2400});
    ui_->Command1->setToolTip(QStringLiteral("Close"));
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Only a click on the code column chooses.
        if (column == 0) choose(row);
    });
}

StateHelp::~StateHelp() = default;

QVariant StateHelp::pick(QWidget* parent, const QVariantMap&) {
    StateHelp p(parent);
    // A row with an empty code counts as no pick.
    if (!p.pickNow() || p.V_StateCode.isEmpty()) return {};
    return QVariantMap{{QStringLiteral("V_StateCode"), p.V_StateCode}, {QStringLiteral("V_StateName"), p.V_StateName}};
}

kit::PickList StateHelp::list(const QString* search) { return satellites::padded(satellites::stateList(search ? *search : QString()), 10); }

void StateHelp::take(int row) {
    V_StateCode = kit::cell(grid(), row, 0);
    V_StateName = kit::cell(grid(), row, 1);
}
