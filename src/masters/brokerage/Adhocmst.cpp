/*
 * Edits the charges of one client, or of the common client, for one charge type and one validity
 * range. The client in Text1 and the type in Combo3 decide which ranges LoadRanges() puts in
 * Combo5, and the range chosen there decides the values ShowRange() puts in the single grid row.
 * Save() collects the grid, the chosen range and any new range typed or proposed, while Option1
 * and Option2 switch between the common client and a named one.
 */
#include "masters/brokerage/Adhocmst.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/client_pick.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/admin_unlock.h"
#include "ui_Adhocmst.h"

using namespace brokerage;

namespace {
// This is the least width: a heading that needs 150 gets 150, one that needs 80 still gets 110.
constexpr int kColumnWidth = 110;
// These are the grid's column numbers. showValues() fills columns 0 to 4 from an array in this
// same order, so a change here must be made there too.
enum Column { TurnoverFrom, TurnoverTo, Fixed, SameDay, Percent, Category };
}  // namespace

Adhocmst::Adhocmst(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Adhocmst>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command5, QStyle::SP_DialogApplyButton);
    kit::pictureButton(ui_->Command2, QStyle::SP_BrowserReload);
    kit::pictureButton(ui_->Command4, QStyle::SP_TrashIcon);
    kit::pictureButton(ui_->Command3, QStyle::SP_DialogCloseButton);
    kit::pictureButton(ui_->Command1, QStyle::SP_MessageBoxQuestion);
    ui_->Combo3->addItem(QString());
    ui_->Combo3->addItems(chargeTypeItems());
    ui_->Combo1->addItems({QStringLiteral("Y"), QStringLiteral("N")});

    QTableWidget* g = ui_->fp1;
    g->setColumnCount(6);
    g->setRowCount(1);
    g->setHorizontalHeaderLabels(chargeHeaders());
    g->verticalHeader()->hide();
    auto* category = new QComboBox(g);
    category->setObjectName(QStringLiteral("Category"));
    category->addItems({kLower, kHigher});
    // The category lives in a cell widget and not in a table item, so showValues() and
    // gridValues() reach it through cellWidget().
    g->setCellWidget(0, Category, category);
    // Wide enough for its heading, which names the amount the cell takes.
    for (int c = 0; c < 6; ++c) g->setColumnWidth(c, std::max(kColumnWidth, g->horizontalHeader()->sectionSizeHint(c)));

    ui::typeCapitals(ui_->Text1);
    kit::onKey(ui_->Text1, QKeySequence(Qt::Key_Return), [this] { focusNextChild(); });
    kit::escapeClicks(this, ui_->Command3);
    connect(ui_->Command5, &QPushButton::clicked, this, &Adhocmst::Save);
    connect(ui_->Command2, &QPushButton::clicked, this, &Adhocmst::Refresh);
    connect(ui_->Command4, &QPushButton::clicked, this, &Adhocmst::Delete);
    connect(ui_->Command7, &QPushButton::clicked, this, &Adhocmst::NewSlab);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    // Whether Option1 is enabled is the only record of the lock; unlocking enables it, and this
    // then reports false.
    const auto locked = [this] { return !ui_->Option1->isEnabled(); };
    security::onAdminPassword(ui_->Text3, {.upperCase = true, .dataAccessFirst = true, .locked = locked}, [this](bool unlocked) {
        if (unlocked) ui_->Option1->setEnabled(true);
    });
    kit::onFocusOut(ui_->Text1, [this] { clientLeft(); });
    kit::onFocusOut(ui_->Combo3, [this] { typeLeft(); });
    connect(ui_->Combo3, &QComboBox::activated, this, [this] { typeLeft(); });
    // The client may have changed since the last load, so the ranges are read again when the box
    // is entered. This also selects the last range again.
    kit::onFocusIn(ui_->Combo5, [this] { LoadRanges(); });
    connect(ui_->Combo5, &QComboBox::activated, this, &Adhocmst::ShowRange);
    kit::checkDateOnLeave(ui_->Text9);
    pickButton(ui_->Command1, QStringLiteral("clienthelp"), [this](const Picked& p) {
        ui_->Text1->setText(p.code);
        // Setting Text1 by code does not run its focus-out handler, so the name is looked up here.
        kit::guarded(this, [&] { ui_->Text2->setText(common::GetPartyName(p.code)); });
    });
    // Switching options fires toggled on both buttons, and the one going off is ignored. Refresh()
    // comes first, since it empties the entry boxes before Text1 is set up for the new choice.
    connect(ui_->Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Refresh();
        ui_->Text1->setEnabled(true);
        ui_->Text1->setFocusPolicy(Qt::StrongFocus);
        ui_->Text1->clear();
        ui_->Command1->setEnabled(true);
    });
    connect(ui_->Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Refresh();
        // Set after Refresh(), and then locked against typing and focus, so that every later call
        // of client() returns the common code.
        ui_->Text1->setText(kCommonClient);
        ui_->Text1->setEnabled(false);
        ui_->Text1->setFocusPolicy(Qt::NoFocus);
        ui_->Command1->setEnabled(false);
    });

    ui_->Combo1->setCurrentText(QStringLiteral("N"));
    ui_->Option1->setEnabled(false);
    // Checked after the connections are made, so that the change runs the handler above.
    ui_->Option2->setChecked(true);
    typeLeft();
    kit::guarded(this, [] { ensureChargeColumns(); });
}

Adhocmst::~Adhocmst() = default;

void Adhocmst::open(QWidget* parent) { kit::open<Adhocmst>(parent, kit::modal); }

QString Adhocmst::client() const { return ui_->Text1->text().trimmed(); }
QString Adhocmst::type() const { return chargeCode(ui_->Combo3->currentText()); }

void Adhocmst::clientLeft() {
    const QString code = client();
    // The common client's code is not looked up as a party, and an empty box may be left without a
    // message.
    if (code.isEmpty() || ui_->Option1->isChecked()) return;
    kit::guarded(this, [&] {
        if (!common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text1);
        ui_->Text2->setText(common::GetPartyName(code));
    });
}

// The order-wise types show the percentage and the category, the others the same-day amount;
// a hidden column keeps its value.
void Adhocmst::typeLeft() {
    const bool orderWise = isOrderWise(ui_->Combo3->currentText());
    ui_->fp1->setColumnHidden(SameDay, orderWise);
    ui_->fp1->setColumnHidden(Percent, !orderWise);
    ui_->fp1->setColumnHidden(Category, !orderWise);
    LoadRanges();
}

void Adhocmst::LoadRanges() {
    if (type().isEmpty()) return;
    kit::guarded(this, [this] {
        ui_->Combo5->clear();
        ui_->Combo5->addItems(chargeRanges(client(), type()));
        // The last range is selected: index 2 of three. With no ranges the index is -1, which
        // selects nothing.
        ui_->Combo5->setCurrentIndex(ui_->Combo5->count() - 1);
    });
    // Changing the index by code does not emit activated, so the values are shown by a direct
    // call.
    ShowRange();
}

void Adhocmst::ShowRange() {
    kit::guarded(this, [this] { showValues(chargeValues(client(), type(), ui_->Combo5->currentText())); });
}

void Adhocmst::showValues(const ChargeValues& v) {
    const QString cells[] = {v.turnoverFrom, v.turnoverTo, v.fixed, v.sameDay, v.percent};
    // setItem() hands the new item to the table, which deletes the one it replaces.
    for (int c = 0; c < 5; ++c) ui_->fp1->setItem(0, c, new QTableWidgetItem(cells[c]));
    auto* category = static_cast<QComboBox*>(ui_->fp1->cellWidget(0, Category));
    category->setCurrentText(v.category.isEmpty() ? kLower : v.category);
}

// Hidden columns are read as well, so a same-day amount entered before switching to an order-wise
// type is still passed to Save(). A cell without an item counts as empty text.
ChargeValues Adhocmst::gridValues() const {
    const auto cell = [this](int c) {
        const QTableWidgetItem* it = ui_->fp1->item(0, c);
        return it ? it->text() : QString();
    };
    const auto* category = static_cast<QComboBox*>(ui_->fp1->cellWidget(0, Category));
    return {cell(TurnoverFrom), cell(TurnoverTo), cell(Fixed), cell(SameDay), cell(Percent), category->currentText()};
}

void Adhocmst::NewSlab() {
    kit::runAction(this, [this] {
        // The proposal depends on the range selected in Combo5. Nothing is stored yet: Save()
        // picks up the two boxes as the new range.
        const QString from = proposeChargeRange(client(), type(), ui_->Combo5->currentText());
        ui_->Text9->setEnabled(true);
        ui_->Text9->setText(from);
        ui_->Text8->setText(kOpenEnd);
    });
}

void Adhocmst::Save() {
    ChargeEntry e;
    e.client = client();
    e.type = type();
    e.rangeText = ui_->Combo5->currentText();
    e.newFrom = ui_->Text9->text();
    e.newTo = ui_->Text8->text();
    e.values = gridValues();
    e.unlimited = ui_->Combo1->currentText();
    ChargeOutcome outcome = ChargeOutcome::Nothing;
    // Tells the frozen-range refusal from other failures. Both leave saved false, but after this
    // one the new-range boxes are cleared, while after any other they keep their text. The test
    // relies on the opening words of the message, so rewording it in saveCharge() means changing
    // it here too.
    bool refused = false;
    const bool saved = kit::runAction(this, [&] {
        try {
            outcome = saveCharge(e);
        } catch (const kit::Refusal& r) {
            // The frozen range's refusal ends the new-range request like a save does.
            refused = r.text().startsWith(QLatin1String("Add the New Slab"));
            // Passed on so that runAction() still handles the refusal; this block only takes note
            // of it.
            throw;
        }
    });
    if (!saved && !refused) return;
    // After the frozen-range refusal the outcome is still Nothing, so no confirmation appears.
    if (outcome != ChargeOutcome::Nothing) ui::message(this, QStringLiteral("Confirm"), chargeOutcomeText(outcome));
    ui_->Text9->clear();
    ui_->Text8->clear();
    // The list follows the stored ranges after every save.
    if (saved) LoadRanges();
}

void Adhocmst::Refresh() {
    ui_->Combo5->clear();
    ui_->Combo1->setCurrentText(QStringLiteral("N"));
    ui_->Text9->clear();
    ui_->Text8->clear();
    showValues({});
    for (int c = 0; c < 5; ++c) ui_->fp1->setItem(0, c, new QTableWidgetItem);
    // In common mode the code in Text1 must stay, because the box is disabled and could not be
    // filled in again by hand.
    if (!ui_->Option1->isChecked()) {
        ui_->Text1->clear();
        ui_->Text2->clear();
    }
}

void Adhocmst::Delete() {
    if (client().isEmpty()) {
        ui::message(this, QStringLiteral("Error"), QStringLiteral("Client Code is Missing"), ui::Icon::Critical);
        ui_->Text1->setFocus();
        return;
    }
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure"))) {
        ui_->Text1->setFocus();
        return;
    }
    // The range text is read inside the action, before Refresh() empties Combo5. A failure leaves
    // the form as it was.
    if (!kit::runAction(this, [this] { deleteCharge(client(), type(), ui_->Combo5->currentText()); })) return;
    ui::message(this, QStringLiteral("Message"), kChargeDeleted);
    Refresh();
}
