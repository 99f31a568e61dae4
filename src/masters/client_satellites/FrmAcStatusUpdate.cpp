/*
 * Lists the clients pending up to a chosen day and rewrites the status and remark of one of them.
 * Show fills the grid through show_, an Up or Down key in the grid makes eventFilter load the row
 * the key moves to, and Update writes the edit controls back through update_. Text2 carries the
 * client code from load to update_, so a row must have been loaded before an update can do
 * anything. After a successful update the edit controls are cleared and the grid gets the focus
 * again.
 */
#include "masters/client_satellites/FrmAcStatusUpdate.h"

#include <QKeyEvent>
#include <algorithm>

#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/client_satellites/pending_clients.h"
#include "platform/ui/messages.h"
#include "ui_FrmAcStatusUpdate.h"

using namespace satellites;

namespace {
const QStringList kHeadings{"File No.", "Party Code", "Party Name", "PAN No.", "Date"};
}

FrmAcStatusUpdate::FrmAcStatusUpdate(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FrmAcStatusUpdate>()) {
    ui_->setupUi(this);
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    ui_->Combo1->addItems(pendingStatusChoices());
    ui_->Combo1->setCurrentIndex(-1);
    kit::selectAllOnFocus(ui_->Text1);
    kit::onFocusOut(ui_->Text1, [this] {
        QString text = ui_->Text1->text();
        if (text.isEmpty()) return;
        // The call leaves its result in the shared session, so NormalizedDate is read straight
        // after it. An empty box was let through above, while a wrong date brings the focus back
        // here.
        if (common::NormalizeDateText(text)) {
            ui_->Text1->setText(common::session().NormalizedDate);
            return;
        }
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
        ui_->Text1->setFocus();
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { show_(); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { update_(); });
    ui_->Grid1->installEventFilter(this);
    kit::GridSpec spec;
    spec.headers = kHeadings;
    spec.readOnly = true;
    spec.selectRows = true;
    kit::fillGrid(ui_->Grid1, {}, spec);
    kit::guarded(this, [this] { ui_->Text1->setText(common::dateText(kit::today())); });
}

FrmAcStatusUpdate::~FrmAcStatusUpdate() = default;

void FrmAcStatusUpdate::open(QWidget* parent) { kit::open<FrmAcStatusUpdate>(parent, kit::modeless); }

void FrmAcStatusUpdate::show_() {
    const QDate upTo = common::dateOf(ui_->Text1->text());
    // Without a valid day the grid keeps the rows it has.
    if (!upTo.isValid()) return;
    kit::runAction(this, [&] {
        kit::GridSpec spec;
        spec.headers = kHeadings;
        spec.readOnly = true;
        spec.selectRows = true;
        kit::fillGrid(ui_->Grid1, listPendingStatus(upTo), spec);
    });
}

// The filter sees the key before the grid does, so currentRow is still the row being left. With 5
// rows and row 4 current, Down gives min(5, 4) = 4 and loads the last row again. The event is then
// passed on, so the grid still moves.
bool FrmAcStatusUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Grid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = ui_->Grid1->currentRow(), last = ui_->Grid1->rowCount() - 1;
        // The row the key moves to; the grid moves there itself.
        if (row >= 0 && key == Qt::Key_Up) load(std::max(row - 1, 0));
        if (row >= 0 && key == Qt::Key_Down) load(std::min(row + 1, last));
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAcStatusUpdate::clearEdit() {
    ui_->Text2->clear();
    ui_->Text3->clear();
    ui_->Combo1->setEditText(QStringLiteral("NA"));
}

void FrmAcStatusUpdate::load(int row) {
    const QString code = kit::cell(ui_->Grid1, row, 1);
    // Clearing comes first, so a client that is no longer found leaves Text2 empty and update_
    // returns without writing.
    clearEdit();
    kit::guarded(this, [&] {
        const PendingStatus p = loadPendingStatus(code);
        if (!p.found) return;
        ui_->Text2->setText(code);
        ui_->Text3->setText(p.remark);
        ui_->Combo1->setEditText(p.status);
    });
}

void FrmAcStatusUpdate::update_() {
    // Without a loaded client there is nothing to update.
    if (ui_->Text3->text().isEmpty() || ui_->Text2->text().isEmpty()) return;
    // When the action fails, the typed status and remark stay in place for another try.
    if (!kit::runAction(this, [this] { updatePendingStatus(ui_->Text2->text(), ui_->Combo1->currentText(), ui_->Text3->text()); }))
        return;
    ui::message(this, QString(), QStringLiteral("Record Updated Successfully."), ui::Icon::None);
    clearEdit();
    ui_->Grid1->setFocus();
}
