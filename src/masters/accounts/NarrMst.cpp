/*
 * Edits the standing narrations as rows of a one-column grid. The constructor loads them, pads the
 * grid with blank rows and then starts listening for edits, which keep a blank row at the end.
 * Deleting and typing touch only the grid; Save() hands all rows over together.
 */
#include "masters/accounts/NarrMst.h"

#include <QHeaderView>
#include <QMenu>
#include <QTimer>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/accounts/remarks_narrations.h"
#include "platform/ui/messages.h"
#include "ui_NarrMst.h"

NarrMst::NarrMst(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::NarrMst>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                 [this] { DeleteRow(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &NarrMst::Save);
    connect(ui_->Command2, &QPushButton::clicked, this, &NarrMst::DeleteRow);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);

    QStringList stored;
    kit::guarded(this, [&] { stored = accounts::loadNarrations(); });
    QList<QStringList> rows;
    for (const QString& n : stored) rows << QStringList{n};
    while (rows.size() < accounts::narrationGridRows(static_cast<int>(stored.size()))) rows << QStringList{QString()};
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Narration")};
    // Filled before itemChanged is connected, so loading neither adds rows nor moves the cursor.
    kit::fillGrid(ui_->Grid1, rows, spec);
    // A row typed into at the end brings a new empty row; Enter goes on to the row below.
    // After the edit has closed, not while the grid is still closing its editor.
    connect(ui_->Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Row and state are copied now because the item may be gone when the timer fires.
        const int row = item->row();
        const bool filled = !item->text().isEmpty();
        QTimer::singleShot(0, this, [this, row, filled] {
            const int last = ui_->Grid1->rowCount() - 1;
            // With 5 rows, text typed into row 4 adds row 5 and the cursor moves there. Emptying
            // the last row adds nothing; the same test keeps a new blank item from bringing yet
            // another row.
            if (row == last && filled) {
                ui_->Grid1->insertRow(last + 1);
                ui_->Grid1->setItem(last + 1, 0, new QTableWidgetItem);
            }
            if (row + 1 < ui_->Grid1->rowCount()) ui_->Grid1->setCurrentCell(row + 1, 0);
        });
    });
    // Three stored narrations fill rows 0 to 2, so the cursor starts on row 3, the first blank
    // one.
    ui_->Grid1->setCurrentCell(static_cast<int>(stored.size()), 0);
    ui_->Grid1->setFocus();
}

NarrMst::~NarrMst() = default;

NarrMst* NarrMst::open(QWidget* parent) { return kit::open<NarrMst>(parent, kit::modeless); }

QStringList NarrMst::lines() const {
    QStringList out;
    // Blank rows are passed on too, in grid order.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) out << kit::cell(ui_->Grid1, r, 0);
    return out;
}

void NarrMst::Save() {
    // The message appears only when runAction reports success.
    if (kit::runAction(this, [this] { accounts::saveNarrations(lines()); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Narration Saved Successfully"), ui::Icon::Information);
}

void NarrMst::DeleteRow() {
    const int row = ui_->Grid1->currentRow();
    // currentRow() is -1 when no cell is current, and then nothing is removed.
    if (row >= 0) ui_->Grid1->removeRow(row);
}
