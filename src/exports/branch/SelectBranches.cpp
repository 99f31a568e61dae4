/*
 * Lets the operator choose among the branch groups and hands back the chosen codes. pick reads the
 * groups through the session's connection, runs the dialog modally and collects the ticks while
 * the dialog still exists. Every group starts ticked, and Check1 ticks or clears them together.
 */
#include "exports/branch/SelectBranches.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include "common/session.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "exports/branch/branch_export.h"
#include "ui_SelectBranches.h"

namespace {
// Column positions; they must stay in step with the headers given to fillGrid.
constexpr int kCode = 0, kSelect = 2;
}

SelectBranches::SelectBranches(const QStringList& groups, QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::SelectBranches>()) {
    ui_->setupUi(this);
    QList<QStringList> rows;
    // Only the code is filled in; the name stays blank and the third cell is replaced by a tick
    // below.
    for (const QString& g : groups) rows << QStringList{g, QString(), QString()};
    // One empty row below the last.
    kit::fillGrid(ui_->Grid1, rows, {{"Code", "Name", "Select"}, {}, int(rows.size()), true, {}, {}, false, true});
    const int ch = fontMetrics().averageCharWidth();
    // Widths are in average characters plus 8 pixels: at 7 pixels a character, the code column is
    // 12 * 7 + 8 = 92 wide.
    for (const auto& [column, chars] : {std::pair{0, 12}, std::pair{1, 31}, std::pair{2, 5}}) ui_->Grid1->setColumnWidth(column, ch * chars + 8);
    // Runs after fillGrid because the rows must exist before items are set, and over the groups
    // only, so the empty last row gets no tick here.
    for (int r = 0; r < groups.size(); ++r) {
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Checked);
        ui_->Grid1->setItem(r, kSelect, tick);
    }
    connect(ui_->Check1, &QCheckBox::toggled, this, [this](bool on) {
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
            if (QTableWidgetItem* it = ui_->Grid1->item(r, kSelect); it && it->flags().testFlag(Qt::ItemIsUserCheckable))
                it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command1);
    kit::escapeClicks(this, ui_->Command2);
}

SelectBranches::~SelectBranches() = default;

QStringList SelectBranches::ticked() const {
    QStringList out;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        const QTableWidgetItem* it = ui_->Grid1->item(r, kSelect);
        const QString code = kit::cell(ui_->Grid1, r, kCode);
        // Rows without a code are left out, which keeps the empty last row out of the result.
        if (it && it->checkState() == Qt::Checked && !code.isEmpty()) out << code;
    }
    return out;
}

std::optional<QStringList> SelectBranches::pick(QWidget* parent) {
    SelectBranches w(exports::branch::branchGroups(common::session().Con1), parent);
    // Cancelling gives nullopt, while accepting with nothing ticked gives an empty list, so
    // callers can tell the two apart.
    if (w.exec() != QDialog::Accepted) return std::nullopt;
    return w.ticked();
}
