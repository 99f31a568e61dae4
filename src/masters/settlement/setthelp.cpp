#include "masters/settlement/setthelp.h"

#include "masters/settlement/settlement_types.h"
#include "masters/settlement/window_helpers.h"
#include "ui_setthelp.h"

using namespace settlement;

setthelp::setthelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::setthelp>()) {
    ui_->setupUi(this);
    setModal(true);
    const int widths[] = {20, 55, 200, 55, 55, 55};  // in proportion to the list's twips
    for (int c = 0; c < 6; ++c) ui_->Grid1->setColumnWidth(c, widths[c]);
    ui_->Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, &setthelp::cellClicked);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

setthelp::~setthelp() = default;

void setthelp::showEvent(QShowEvent* e) {
    guarded(this, [this] {
        QList<QStringList> rows;
        for (const SettType& t : ListSettTypes(v_exchange))
            rows.append({QString(), t.type, t.description, t.toGap, t.payinGap, t.payoutGap});
        fillGrid(ui_->Grid1, rows);
    });
    QDialog::showEvent(e);
}

void setthelp::cellClicked(int row, int column) {
    if (column != 1) return;
    const QTableWidgetItem* item = ui_->Grid1->item(row, 1);
    if (!item) return;
    v_sett = item->text();
    accept();
}
