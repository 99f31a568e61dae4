/*
 * Drives the transfer of one client: building the window loads the segment connections and ticks
 * the boxes, and Command2_Click hands the typed codes, the ticks and those same connections to
 * runTransfer. The connections stay in cons_ for the life of the window, so a later transfer does
 * not reopen them. Messages from both calls come back through say. An event filter on the client
 * code box checks the code as the user leaves it, and closing_ silences that check once the window
 * is going away.
 */
#include "exports/transfer/FRMCLIENTTRANS.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QMenu>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "ui_FRMCLIENTTRANS.h"

using namespace transfer;

namespace {

// Position in the array is the Segment value, so Check1 stands for BSE and Check5 for SPOT.
// Loading and reading the ticks both index by it, so a reordering here would send a tick to
// another segment.
std::array<QCheckBox*, kSegments> boxes(Ui::FRMCLIENTTRANS& ui) { return {ui.Check1, ui.Check2, ui.Check3, ui.Check4, ui.Check5}; }

}  // namespace

FRMCLIENTTRANS::FRMCLIENTTRANS(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FRMCLIENTTRANS>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_transfer"), QStringLiteral("Transfer"), QKeySequence(Qt::Key_F9), [this] { Command2_Click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { reject(); });
    connect(ui_->Command2, &QPushButton::clicked, this, &FRMCLIENTTRANS::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &QDialog::reject);
    kit::escapeClicks(this, ui_->Command3);
    kit::enterMovesNext(this);
    for (QLineEdit* e : {ui_->Text4, ui_->Text5, ui_->Text6}) kit::selectAllOnFocus(e);
    ui_->Text4->installEventFilter(this);
    // Starts all false, so if the load throws, the loop below clears every box and cons_ keeps its
    // default, invalid connections.
    std::array<bool, kSegments> ticked{};
    kit::guarded(this, [&] { cons_ = loadSegments(ticked, [this](const Message& m) { say(m); }); });
    for (int s = 0; s < kSegments; ++s) boxes(*ui_)[s]->setChecked(ticked[s]);
}

FRMCLIENTTRANS::~FRMCLIENTTRANS() = default;

void FRMCLIENTTRANS::open(QWidget* parent) { kit::open<FRMCLIENTTRANS>(parent, kit::modal); }

void FRMCLIENTTRANS::say(const Message& m) { ui::message(this, m.title, m.text, m.icon); }

bool FRMCLIENTTRANS::eventFilter(QObject* watched, QEvent* event) {
    // The code is checked when the operator leaves the box, not when a message box or the
    // window's closing takes the focus away.
    if (watched == ui_->Text4 && event->type() == QEvent::FocusOut && !closing_) {
        // The cast is valid because the type was tested as FocusOut. Popup and window-activation
        // reasons are left out below, so opening a menu or switching windows does not start the
        // check.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason || why == Qt::OtherFocusReason)
            Text4_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void FRMCLIENTTRANS::done(int result) {
    // Must be set before QDialog::done, which hides the window and can take the focus from the
    // code box; set afterwards, the check could still run during closing.
    closing_ = true;
    QDialog::done(result);
}

void FRMCLIENTTRANS::Text4_LostFocus() {
    kit::guarded(this, [this] {
        const common::Session& s = common::session();
        if (db::exists(s.Con1, QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = ?").arg(s.table(QStringLiteral("PARTYMST"))), {ui_->Text4->text()}))
            return;
        ui::message(this, QString(), QStringLiteral("INVALID CLIENTCODE"), ui::Icon::None);
        ui_->Text4->setFocus();
    });
}

void FRMCLIENTTRANS::Command2_Click() {
    TransferInput in;
    in.nseCode = ui_->Text4->text();
    in.newCode = ui_->Text5->text();
    in.prefix = ui_->Text6->text();
    for (int s = 0; s < kSegments; ++s) in.ticked[s] = boxes(*ui_)[s]->isChecked();
    const bool done = kit::runAction(this, [&] { runTransfer(in, cons_, [this](const Message& m) { say(m); }); });
    // After a false result the three texts stay, so the user can correct them and try again.
    if (!done) return;
    ui_->Text4->clear();
    ui_->Text5->clear();
    ui_->Text6->clear();
    ui_->Text4->setFocus();
}
