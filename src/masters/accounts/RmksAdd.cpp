/*
 * Edits the remark lines of one account in a modal grid. The constructor loads them under the
 * given account code, AddRows() appends blank lines, and Save() hands over all lines at once.
 * Saving leaves the dialog open.
 */
#include "masters/accounts/RmksAdd.h"

#include <QTimer>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "masters/accounts/remarks_narrations.h"
#include "platform/ui/messages.h"
#include "ui_RmksAdd.h"

RmksAdd::RmksAdd(QWidget* parent, const QString& accountCode) : QDialog(parent), ui_(std::make_unique<Ui::RmksAdd>()) {
    ui_->setupUi(this);
    setModal(true);
    connect(ui_->Command1, &QPushButton::clicked, this, &RmksAdd::AddRows);
    connect(ui_->Command2, &QPushButton::clicked, this, &RmksAdd::Save);
    connect(ui_->Command3, &QPushButton::clicked, this, &QDialog::reject);
    // Save() takes the account code from this box, so it must hold the code the remarks were
    // loaded for.
    ui_->Text1->setText(accountCode);
    QList<QStringList> rows;
    kit::guarded(this, [&] {
        // The table has to exist before loadRemarks reads it.
        accounts::ensureRemarksTable();
        for (const QString& r : accounts::loadRemarks(accountCode)) rows << QStringList{r};
    });
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Remarks")};
    // Filled before the handler is connected, so loading does not move the cursor.
    kit::fillGrid(ui_->fp, rows, spec);
    // Leaving a remark goes on to the row below.
    connect(ui_->fp, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int row = item->row();
        // Deferred until the grid has closed its editor; the last row has none below it, so the
        // cursor stays.
        QTimer::singleShot(0, this, [this, row] {
            if (row + 1 < ui_->fp->rowCount()) ui_->fp->setCurrentCell(row + 1, 0);
        });
    });
}

RmksAdd::~RmksAdd() = default;

void RmksAdd::open(QWidget* parent, const QString& accountCode) {
    RmksAdd w(parent, accountCode);
    w.exec();
}

void RmksAdd::AddRows() {
    // The old row count is the index of the new row: with 3 rows, the new one is row 3.
    const int row = ui_->fp->rowCount();
    ui_->fp->insertRow(row);
    ui_->fp->setItem(row, 0, new QTableWidgetItem);
    ui_->fp->setCurrentCell(row, 0);
    ui_->fp->setFocus();
}

QStringList RmksAdd::lines() const {
    QStringList out;
    // Blank lines are included, in grid order.
    for (int r = 0; r < ui_->fp->rowCount(); ++r) out << kit::cell(ui_->fp, r, 0);
    return out;
}

void RmksAdd::Save() {
    if (kit::runAction(this, [this] { accounts::saveRemarks(ui_->Text1->text(), lines()); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Successfully Saved"), ui::Icon::Information);
}
