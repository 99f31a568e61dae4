/*
 * Shows the branch rows of one record type and exchange in a grid and edits them through the text
 * boxes. The option buttons and the exchange box drive showRows, which reloads rows_ and the grid
 * together. Picking a grid row fills the boxes and copies that row into picked_. Change and Delete
 * use picked_ to find the stored row, while the boxes supply the new values, so a row must be
 * picked first. Every reload clears picked_, which means a fresh pick is needed after each one.
 */
#include "trades/utilities/cruser.h"

#include <QRadioButton>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_cruser.h"

using namespace trades::utilities;

namespace {
const QString kUserIdHelp = QStringLiteral("useridhelp");
const QString kReverseCode = QStringLiteral("reverse_code");

// The order must match branchRecordTypes, since recordType uses a button's position here as the
// index there.
QList<QRadioButton*> options(const Ui::cruser& ui) {
    return {ui.Option1_0, ui.Option1_1, ui.Option1_2, ui.Option1_3, ui.Option1_4, ui.Option1_5};
}
}  // namespace

cruser::cruser(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::cruser>()) {
    ui_->setupUi(this);
    for (QLineEdit* e : {ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text7}) ui::typeCapitals(e);
    QMenu* menu = kit::addMenu(this, QStringLiteral("mnuReverse"), QStringLiteral("&Reverse Code"));
    QAction* reverse = kit::addItem(this, menu, QStringLiteral("mnuReverseCode"), QStringLiteral("&Reverse Code"), QKeySequence(),
                                    [this] { kit::openByName(kReverseCode, this); });
    // The menu item and the list button are enabled only if a window is registered under the name
    // they open.
    reverse->setEnabled(kit::hasOpener(kReverseCode));
    ui_->cmdList->setEnabled(kit::hasOpener(kUserIdHelp));
    connect(ui_->cmdAdd, &QPushButton::clicked, this, &cruser::Add);
    connect(ui_->cmdChange, &QPushButton::clicked, this, &cruser::Change);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &cruser::Delete);
    connect(ui_->cmdList, &QPushButton::clicked, this, &cruser::List);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->cmdAdd);
    kit::enterMovesNext(this);
    for (QRadioButton* o : options(*ui_))
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Switching options sends toggled twice, off for the old button and on for the new;
            // reacting only to on loads the list once.
            if (on) kit::guarded(this, [this] { showRows(); });
        });
    // Both signals are needed: moving by keyboard changes the current cell without a click, and
    // clicking the cell that is already current changes nothing but should still fill the boxes
    // again.
    connect(ui_->grdRows, &QTableWidget::cellClicked, this, [this](int row, int) { rowPicked(row); });
    connect(ui_->grdRows, &QTableWidget::currentCellChanged, this, [this](int row) { rowPicked(row); });
    // The exchange is filled and chosen before its change signal is connected below, so these
    // steps do not each reload the list.
    kit::guarded(this, [this] {
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
        const QString x = common::session().exchange;
        ui_->Combo1->setCurrentText(x.isEmpty() ? QStringLiteral("NFO") : x);
    });
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this, [this] { kit::guarded(this, [this] { showRows(); }); });
    // Comes last because the toggled signal runs showRows, which reads the exchange chosen above.
    ui_->Option1_0->setChecked(true);
}

cruser::~cruser() = default;

cruser* cruser::open(QWidget* parent) { return kit::open<cruser>(parent, kit::mdiChild); }

bool cruser::optionChosen() const {
    for (QRadioButton* o : options(*ui_))
        if (o->isChecked()) return true;
    return false;
}

// An empty result is ambiguous: it means either the first option, whose type is empty, or no
// option at all. optionChosen tells the two apart.
QString cruser::recordType() const {
    const QList<QRadioButton*> list = options(*ui_);
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->isChecked()) return branchRecordTypes()[i].type;
    return {};
}

// Takes the boxes as they stand; trimming, upper case and checks are left to addBranchRow and
// changeBranchRow.
BranchRow cruser::typed() const {
    BranchRow r;
    r.recordType = recordType();
    r.exchange = ui_->Combo1->currentText();
    r.branchCode = ui_->Text1->text();
    r.clientId = ui_->Text2->text();
    r.proClient = ui_->Text3->text();
    r.brokerCode = ui_->Text4->text();
    r.ctclId = ui_->Text5->text();
    r.prefix = ui_->Text6->text();
    r.station = ui_->Text7->text();
    r.remarks = ui_->Text8->text();
    return r;
}

// rows_ and the grid must keep the same order, because rowPicked uses the grid's row number as an
// index into rows_.
void cruser::showRows() {
    const common::Session& s = common::session();
    rows_ = branchRows(s.Con1, s.user, recordType(), ui_->Combo1->currentText());
    QList<QStringList> cells;
    for (const BranchRow& r : rows_)
        cells << QStringList{r.branchCode, r.clientId, r.proClient, r.brokerCode, r.ctclId, r.prefix, r.station, r.remarks};
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Branch Id"), QStringLiteral("Client Code"), QStringLiteral("Pro Client"), QStringLiteral("Broker Code"),
                    QStringLiteral("CTCL ID"), QStringLiteral("Prefix"), QStringLiteral("Station"), QStringLiteral("Remarks")};
    spec.readOnly = true;
    spec.selectRows = false;
    // Filling the grid can move its current cell; with its signals blocked, that does not run
    // rowPicked and overwrite the boxes.
    const QSignalBlocker quiet(ui_->grdRows);
    kit::fillGrid(ui_->grdRows, cells, spec);
    picked_.reset();
}

void cruser::rowPicked(int row) {
    // The grid reports row -1 when it has no current cell, so the index is checked before use.
    if (row < 0 || row >= rows_.size()) return;
    const BranchRow& r = rows_[row];
    ui_->Text1->setText(r.branchCode);
    ui_->Text2->setText(r.clientId);
    ui_->Text3->setText(r.proClient);
    ui_->Text4->setText(r.brokerCode);
    ui_->Text5->setText(r.ctclId);
    ui_->Text6->setText(r.prefix);
    ui_->Text7->setText(r.station);
    ui_->Text8->setText(r.remarks);
    // A copy, so the key as it was stored survives while the operator edits the boxes.
    picked_ = r;
}

void cruser::clearBoxes() {
    for (QLineEdit* e : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8}) e->clear();
    ui_->Text1->setFocus();
}

// The boxes are cleared and the message shown only if the action succeeds; after a refusal the
// typed text stays for correction.
void cruser::Add() {
    if (kit::runAction(this, [this] {
            const common::Session& s = common::session();
            addBranchRow(s.Con1, s.user, typed());
            showRows();
        })) {
        clearBoxes();
        ui::message(this, QStringLiteral("Information"), QStringLiteral("Record Saved Successfully"));
    }
}

void cruser::Change() {
    if (kit::runAction(this, [this] {
            if (!picked_) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Select a row of the list to change."));
            const common::Session& s = common::session();
            // Must come before showRows, which empties picked_. The old row goes first and the
            // typed one second.
            changeBranchRow(s.Con1, s.user, *picked_, typed());
            showRows();
        })) {
        clearBoxes();
        ui::message(this, QStringLiteral("Information"), QStringLiteral("Record Updated Successfully"));
    }
}

void cruser::Delete() {
    kit::runAction(this, [this] {
        if (!picked_) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Select a row of the list to delete."));
        // Answering No returns from the action with the pick and the boxes untouched.
        if (ui::message(this, QStringLiteral("Confirm"), QStringLiteral("Delete Branch Id %1?").arg(picked_->branchCode), ui::Icon::Question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        const common::Session& s = common::session();
        deleteBranchRow(s.Con1, s.user, *picked_);
        showRows();
        clearBoxes();
    });
}

void cruser::List() {
    // With no option chosen, the type of the previous call is kept; calling recordType regardless
    // would replace it with the empty type.
    if (optionChosen()) v_type_ = recordType();
    kit::openByName(kUserIdHelp, this, {{QStringLiteral("v_type"), v_type_}});
}
