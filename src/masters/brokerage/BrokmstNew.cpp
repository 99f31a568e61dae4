/*
 * Edits the capital slabs of one client, or of the common client, for one station and one date
 * range. The client box, the station box and the selected range text together form the key:
 * LoadRanges lists the ranges for client and station and selects the last, and ShowRange then
 * fills the cells for it. NewRange puts a proposed start and the open end into the two new-range
 * boxes, which stay pending until they are saved or cancelled. Save gathers key, pending dates and
 * cells into one CapitalEntry, has it checked and stored, and empties the window.
 */
#include "masters/brokerage/BrokmstNew.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "masters/brokerage/BrokCopy.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/client_pick.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_BrokmstNew.h"

using namespace brokerage;

// The order matters: setupUi must create the boxes before fixedBox and minBox can find them by
// name, and the handlers are connected before the stations are read and optClient is checked, so
// that checking it can run its handler.
BrokmstNew::BrokmstNew(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::BrokmstNew>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F2), [this] { Refresh(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &BrokmstNew::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &BrokmstNew::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->cmdCopy, &QPushButton::clicked, this, [this] { BrokCopy::open(this); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, &BrokmstNew::NewRange);
    kit::escapeClicks(this, ui_->cmdExit);

    ui::typeCapitals(ui_->txtClient);
    // Enter moves on from the client code box only; the slab boxes keep Enter as it is.
    kit::onKey(ui_->txtClient, QKeySequence(Qt::Key_Return), [this] { focusNextChild(); });
    // An empty box may be left without a message. A code that is not yet a party still passes when
    // IsPendingParty knows it.
    kit::onFocusOut(ui_->txtClient, [this] {
        const QString code = ui_->txtClient->text();
        if (code.isEmpty()) return;
        kit::guarded(this, [&] {
            if (!common::PartyExists(code) && !common::IsPendingParty(code))
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->txtClient);
            ui_->txtName->setText(common::GetPartyName(code));
        });
    });
    kit::pictureButton(ui_->cmdClientHelp, QStyle::SP_FileDialogContentsView);
    // Setting the text from here does not read the ranges; they are read when cboRange next gets
    // the focus.
    pickButton(ui_->cmdClientHelp, QStringLiteral("clienthelp"), [this](const Picked& p) {
        ui_->txtClient->setText(p.code);
        ui_->txtName->setText(p.name);
    });
    // toggled fires for switching off as well as on, so each of the two handlers returns early
    // unless its own button was switched on. Going back to a client starts from an empty key and
    // empty cells.
    connect(ui_->optClient, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Refresh();
        ui_->txtClient->setEnabled(true);
        ui_->txtClient->clear();
        ui_->txtName->clear();
        ui_->txtClient->setFocus();
    });
    connect(ui_->optCommon, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        ui_->txtClient->setEnabled(false);
        // The code goes into the disabled client box because LoadRanges, ShowRange and Save read
        // the client from there; it must be set before LoadRanges runs.
        ui_->txtClient->setText(kCommonClient);
        LoadRanges();
    });
    // Reading on focus catches a client typed or picked since the last load. It also selects the
    // last range again and refills the cells.
    kit::onFocusIn(ui_->cboRange, [this] { LoadRanges(); });
    connect(ui_->cboRange, &QComboBox::activated, this, [this] {
        // A pending new range belongs to the range it was proposed from, so its dates must not
        // reach Save with another range selected.
        cancelNewRange();
        ShowRange();
    });
    kit::checkDateOnLeave(ui_->txtNewFrom);
    kit::onFocusOut(ui_->txtNewFrom, [this] { leaveNewFrom(); });
    // Trade-to-trade takes the normal delivery values where it has none.
    const auto copyDown = [this](QLineEdit* (BrokmstNew::*box)(int) const) {
        // Only empty boxes are filled. With 0.5 in cell 2, 0.2 in cell 3 and nothing in cell 4,
        // cell 3 keeps 0.2 and cell 4 becomes 0.5. The member pointer lets the same loop serve the
        // fixed and the minimum boxes.
        for (int cell : {3, 4})
            if ((this->*box)(cell)->text().isEmpty()) (this->*box)(cell)->setText((this->*box)(2)->text());
    };
    kit::onFocusOut(fixedBox(2), [copyDown] { copyDown(&BrokmstNew::fixedBox); });
    kit::onFocusOut(minBox(2), [copyDown] { copyDown(&BrokmstNew::minBox); });
    connect(ui_->cboExchange, &QComboBox::activated, this, &BrokmstNew::chooseStation);
    // SLB_FIXEDBRK and SLB_MINBROK of SLABMAST; the odd cells are jobbing, the even ones delivery.
    const QString rows[] = {QStringLiteral("Normal"), QStringLiteral("Trade to Trade"), QStringLiteral("Auction")};
    // Cells run in pairs: for c = 3, (3 - 1) / 2 = 1 gives "Trade to Trade" and the odd number
    // gives "Jobbing"; c = 4 is the delivery cell of the same row.
    for (int c = 1; c <= kCells; ++c) {
        const QString side = c % 2 ? QStringLiteral("Jobbing") : QStringLiteral("Delivery");
        kit::numberBox(fixedBox(c), QStringLiteral("%1 Fixed (%2)").arg(rows[(c - 1) / 2], side), 13, 9);
        kit::numberBox(minBox(c), QStringLiteral("%1 Min. (%2)").arg(rows[(c - 1) / 2], side), 13, 9);
    }

    kit::guarded(this, [this] {
        const auto& s = common::session();
        db::Query q(s.Con1, QStringLiteral("SELECT STN_NAME, STN_CODE FROM %1").arg(s.table(QStringLiteral("STNMAST"))));
        while (q.next()) ui_->cboExchange->addItem(q.text(0), q.text(1));
        // findData gives -1 when no station has this code; nothing is then selected and the
        // station box becomes empty. A selection made in code does not emit activated, so the
        // station box is filled by hand here.
        ui_->cboExchange->setCurrentIndex(ui_->cboExchange->findData(QStringLiteral("N")));
        ui_->txtStation->setText(ui_->cboExchange->currentData().toString());
    });
    ui_->optClient->setChecked(true);
}

BrokmstNew::~BrokmstNew() = default;

BrokmstNew* BrokmstNew::open(QWidget* parent) { return kit::open<BrokmstNew>(parent, kit::modeless); }

// Returns the window, or null when none was opened. Setting the texts fires no focus-out, so the
// ranges are loaded explicitly, after the code they depend on.
BrokmstNew* BrokmstNew::openForClient(QWidget* parent, const QString& code, const QString& name) {
    // A window of its own, so that slabs typed in one already open are not replaced.
    auto* w = kit::openNew<BrokmstNew>(parent, [] { return new BrokmstNew; }, kit::modeless);
    if (!w || code.isEmpty()) return w;
    w->ui_->txtClient->setText(code);
    w->ui_->txtName->setText(name);
    w->LoadRanges();
    return w;
}

// Cells count from 1 to kCells. The form must hold a box of this name for each of them, as the
// callers use the result without a null check.
QLineEdit* BrokmstNew::fixedBox(int cell) const { return findChild<QLineEdit*>(QStringLiteral("txtFixed%1").arg(cell)); }
QLineEdit* BrokmstNew::minBox(int cell) const { return findChild<QLineEdit*>(QStringLiteral("txtMin%1").arg(cell)); }

// The list and the boxes follow the station at once, so a save never writes one station's slabs
// under another's code.
void BrokmstNew::chooseStation() {
    // The station box comes first, since hasCapitalSlabs here and LoadRanges below both read it.
    ui_->txtStation->setText(ui_->cboExchange->currentData().toString());
    const bool slabs = hasCapitalSlabs(ui_->txtStation->text());
    for (int c = 1; c <= kCells; ++c) {
        fixedBox(c)->setEnabled(slabs);
        minBox(c)->setEnabled(slabs);
    }
    cancelNewRange();
    LoadRanges();
}

void BrokmstNew::cancelNewRange() {
    ui_->txtNewFrom->clear();
    ui_->txtNewTo->clear();
}

// Without a client, or on a station without capital slabs, the list stays empty and ShowRange runs
// with no range selected. The last entry is the default; for an empty result count() - 1 is -1,
// which selects nothing.
void BrokmstNew::LoadRanges() {
    ui_->cboRange->clear();
    const QString station = ui_->txtStation->text();
    if (ui_->txtClient->text().trimmed().isEmpty() || !hasCapitalSlabs(station)) {
        ShowRange();
        return;
    }
    kit::guarded(this, [&] {
        ui_->cboRange->addItems(capitalRanges(ui_->txtClient->text(), station));
        ui_->cboRange->setCurrentIndex(ui_->cboRange->count() - 1);
    });
    ShowRange();
}

void BrokmstNew::ShowRange() {
    kit::guarded(this, [this] {
        // The slab is read before a box is touched, so a failed read leaves the old values
        // standing. Boxes count from 1 and the cells array from 0: box 1 shows cells[0].
        const CapitalRange r = capitalRange(ui_->txtClient->text(), ui_->txtStation->text(), ui_->cboRange->currentText());
        for (int c = 1; c <= kCells; ++c) {
            kit::showNumber(fixedBox(c), r.cells[c - 1].fixed);
            kit::showNumber(minBox(c), r.cells[c - 1].min);
        }
    });
}

void BrokmstNew::NewRange() {
    kit::guarded(this, [this] {
        // The proposal is fetched first; if it is refused, the boxes and the cells stay as they
        // were. The range selected in cboRange stays selected, because Save sends it along with
        // the new dates.
        const QString from = proposeCapitalRange(ui_->txtClient->text(), ui_->txtStation->text(), ui_->cboRange->currentText());
        ui_->txtNewFrom->setEnabled(true);
        ui_->txtNewFrom->setText(from);
        ui_->txtNewTo->setText(kOpenEnd);
        for (int c = 1; c <= kCells; ++c) {
            fixedBox(c)->clear();
            minBox(c)->clear();
        }
    });
}

// Checks the start against the selected range; a refused date is removed, so it cannot be saved by
// pressing on.
void BrokmstNew::leaveNewFrom() {
    if (const auto fault = newFromFault(ui_->cboRange->currentText(), ui_->txtNewFrom->text())) {
        ui::message(this, QStringLiteral("Validate"), *fault);
        ui_->txtNewFrom->clear();
        ui_->txtNewFrom->setFocus();
    }
}

void BrokmstNew::Save() {
    CapitalEntry e;
    e.stationName = ui_->cboExchange->currentText();
    e.station = ui_->txtStation->text();
    e.client = ui_->txtClient->text();
    e.rangeText = ui_->cboRange->currentText();
    e.newFrom = ui_->txtNewFrom->text();
    e.newTo = ui_->txtNewTo->text();
    const bool saved = kit::runAction(this, [&] {
        for (int c = 1; c <= kCells; ++c) e.cells[c - 1] = {kit::numberValue(fixedBox(c)), kit::numberValue(minBox(c))};
        if (const auto fault = checkCapital(e)) {
            // The fault names the field to correct. Whatever is not exchange, client, range or new
            // start points to a minimum box, with fault->cell counted from 1 like the boxes.
            QWidget* focus = fault->field == CapitalFault::Exchange ? static_cast<QWidget*>(ui_->cboExchange)
                             : fault->field == CapitalFault::Client ? static_cast<QWidget*>(ui_->txtClient)
                             : fault->field == CapitalFault::Range  ? static_cast<QWidget*>(ui_->cboRange)
                             : fault->field == CapitalFault::NewFrom ? static_cast<QWidget*>(ui_->txtNewFrom)
                                                                    : static_cast<QWidget*>(minBox(fault->cell));
            throw kit::Refusal(QStringLiteral("Validate"), fault->text, ui::Icon::Information, focus);
        }
        saveCapital(e);
    });
    // A refused or failed save keeps everything typed, so the operator can correct it and save
    // again.
    if (!saved) return;
    ui::message(this, QStringLiteral("Message"), kCapitalSaved);
    Refresh();
    ui_->txtClient->clear();
    ui_->txtName->clear();
}

// Empties the cells, the range list and the pending new range without reading the database. Client
// and station stay; callers that want the client gone clear it themselves.
void BrokmstNew::Refresh() {
    for (int c = 1; c <= kCells; ++c) {
        fixedBox(c)->clear();
        minBox(c)->clear();
    }
    ui_->cboRange->clear();
    cancelNewRange();
}
