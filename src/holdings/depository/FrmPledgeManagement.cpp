#include "holdings/depository/FrmPledgeManagement.h"

#include <QHeaderView>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_FrmPledgeManagement.h"

namespace {

const QString kClientHelp = QStringLiteral("clienthelp");
const QString kBranchHelp = QStringLiteral("branchhelp");
enum AllocationColumn { Client = 1, Name, Scrip, ScripName, Quantity, TrfQty, Rate, Value, FinBal, Isin, DpId, DpClient };
enum EditingColumn { EScrip = 1, EScripName, EIsin, Available, Required };

// The number a cell begins with, 0 when it has none.
db::Decimal number(const QTableWidget* g, int row, int column) { return db::decimalFromText(common::leadingNumber(kit::cell(g, row, column))); }
QString plain(const db::Decimal& d) { return db::decimalToText(d); }
QString two(const db::Decimal& d) { return db::decimalToText(d, 2); }

kit::GridSpec allocationSpec() {
    kit::GridSpec s;
    s.headers = {QString(), "Client Code", "Client Name", "Scrip Code", "Scrip Name", "Quantity", "Trf. Qty", "Rate", "Value",
                 "Financial Bal", "ISIN", "DPID", "DP Client"};
    s.widthsTwips = {150, 1100, 2600, 1000, 2400, 1000, 1000, 1100, 1300, 1400, 1500, 1100, 1600};
    s.lockedColumns = {0, Client, Name, Scrip, ScripName, Quantity, Rate, Value, FinBal};
    s.numericColumns = {Quantity, TrfQty, Rate, Value, FinBal};
    return s;
}

kit::GridSpec editingSpec() {
    kit::GridSpec s;
    s.headers = {QString(), "Scrip Code", "Scrip Name", "ISIN", "Available Value", "Required Value"};
    s.widthsTwips = {150, 1100, 3000, 1600, 1800, 1800};
    s.readOnly = true;
    s.numericColumns = {Available, Required};
    return s;
}

}  // namespace

FrmPledgeManagement::FrmPledgeManagement(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FrmPledgeManagement>()) {
    ui_->setupUi(this);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->TxtCode);
    ui::typeCapitals(ui_->TxtBranchCode);
    kit::fillGrid(ui_->Grid1, {}, allocationSpec());
    kit::fillGrid(ui_->Grid2, {}, editingSpec());
    ui_->Grid1->verticalHeader()->hide();
    ui_->Grid2->verticalHeader()->hide();

    connect(ui_->CmbBankCode, &QComboBox::activated, this, [this] { bankChosen(); });
    connect(ui_->CmbBenCode, &QComboBox::activated, this, [this] { beneChosen(); });
    kit::onFocusOut(ui_->TxtCode, [this] {
        kit::guarded(this, [this] {
            ui_->TxtName->clear();
            const QString code = ui_->TxtCode->text();
            if (code.isEmpty()) return;
            if (common::PartyExists(code)) ui_->TxtName->setText(common::GetPartyName(code));
            else ui::message(this, QString(), QStringLiteral("Invalid Client Code"), ui::Icon::None);
        });
    });
    kit::onFocusOut(ui_->TxtBranchCode, [this] {
        kit::guarded(this, [this] {
            ui_->TxtBranchName->clear();
            const QString code = ui_->TxtBranchCode->text();
            if (code.isEmpty()) return;
            const QVariant name = db::scalar(common::session().Con1,
                                             QStringLiteral("SELECT NAME FROM %1 WHERE CODE = ?").arg(common::session().table(QStringLiteral("BRANCHMST"))),
                                             {code});
            if (name.isValid()) ui_->TxtBranchName->setText(name.toString());
            else ui::message(this, QString(), QStringLiteral("Invalid Branch Code"), ui::Icon::None);
        });
    });
    ui_->Command2->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command2, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->TxtCode->text().toUpper();
            ui_->TxtCode->setText(code);
            if (!code.isEmpty() && !common::PartyExists(code)) {
                ui::message(this, QStringLiteral("Message"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
                ui_->TxtCode->clear();
                ui_->TxtCode->setFocus();
                return;
            }
            const QVariant chosen = kit::openByName(kClientHelp, this);
            const QString client = kit::pickedField(chosen, QStringLiteral("Client"));
            if (client.isEmpty()) return;
            ui_->TxtCode->setText(client);
            ui_->TxtName->setText(kit::pickedField(chosen, QStringLiteral("v_name")));
        });
    });
    ui_->Command4->setEnabled(kit::hasOpener(kBranchHelp));
    connect(ui_->Command4, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->TxtBranchCode->text().toUpper();
            ui_->TxtBranchCode->setText(code);
            if (!code.isEmpty() && !common::BranchExists(code)) {
                ui::message(this, QStringLiteral("Message"), QStringLiteral("Invalid Branch!"), ui::Icon::Information);
                ui_->TxtBranchCode->clear();
                ui_->TxtBranchCode->setFocus();
                return;
            }
            const QString branch = kit::pickedField(kit::openByName(kBranchHelp, this), QStringLiteral("branch"));
            if (!branch.isEmpty()) ui_->TxtBranchCode->setText(branch);
        });
    });
    connect(ui_->Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { trfQtyChanged(item); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { ShowAllocation(); }); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { AutoAllocateAllocation(); }); });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { SaveAllocation(); }); });
    connect(ui_->Command9, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { ShowEditing(); }); });
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { AutoAllocateEditing(); }); });
    connect(ui_->Command7, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { SaveEditing(); }); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);

    ui_->txtHoldingDate->setToday();
    ui_->CmbFinancialFilter->setCurrentIndex(0);
    ui_->TxtDrMultiplier->setText(QStringLiteral("1"));
    ui_->TxtRequiredBalance->setText(QStringLiteral("9999999999"));
    kit::guarded(this, [this] {
        depository::ensurePledgeTable();
        ui_->CmbBankCode->addItems(depository::pledgeBanks());
        bankChosen();
        ui_->CmbBenCode->addItems(depository::beneficiaryEntries());
        beneChosen();
        // The latest rate on or before the server's date; empty when there is none.
        ui_->TxtRateDate->setDate(db::scalar(common::session().Con1,
                                             QStringLiteral("SELECT max(RDATE) FROM %1 WHERE RDATE <= current_date")
                                                 .arg(common::session().table(QStringLiteral("RATEFILE"))))
                                      .toDate());
    });
}

FrmPledgeManagement::~FrmPledgeManagement() = default;

FrmPledgeManagement* FrmPledgeManagement::open(QWidget* parent) { return kit::open<FrmPledgeManagement>(parent, kit::modeless); }

void FrmPledgeManagement::bankChosen() {
    kit::guarded(this, [this] {
        PledgeBankCode = ui_->CmbBankCode->count() ? depository::pledgeBankCode(ui_->CmbBankCode->currentText()) : QString();
    });
}

void FrmPledgeManagement::beneChosen() {
    const depository::Beneficiary b = depository::beneficiaryOf(ui_->CmbBenCode->currentText());
    BeneAcNo = b.acNo;
    BeneClientCode = b.clientCode;
}

void FrmPledgeManagement::trfQtyChanged(QTableWidgetItem* item) {
    if (filling_ || item->column() != TrfQty) return;
    const QString refusal = depository::trfQtyRefusal(number(ui_->Grid1, item->row(), Quantity), number(ui_->Grid1, item->row(), TrfQty));
    if (refusal.isEmpty()) return;
    ui::message(this, QString(), refusal, ui::Icon::None);
    item->setText(QStringLiteral("0"));
}

QList<depository::AllocationRow> FrmPledgeManagement::allocationRows() const {
    const QTableWidget* g = ui_->Grid1;
    QList<depository::AllocationRow> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        depository::AllocationRow a;
        a.client = kit::cell(g, r, Client);
        a.name = kit::cell(g, r, Name);
        a.scrip = kit::cell(g, r, Scrip);
        a.scripName = kit::cell(g, r, ScripName);
        a.quantity = number(g, r, Quantity);
        a.trfQty = number(g, r, TrfQty);
        a.rate = number(g, r, Rate);
        a.value = number(g, r, Value);
        if (!kit::cell(g, r, FinBal).isEmpty()) a.balance = number(g, r, FinBal);
        a.isin = kit::cell(g, r, Isin);
        a.dpId = kit::cell(g, r, DpId);
        a.dpClient = kit::cell(g, r, DpClient);
        rows << a;
    }
    return rows;
}

void FrmPledgeManagement::fillAllocation(const QList<depository::AllocationRow>& rows) {
    QList<QStringList> cells;
    for (const depository::AllocationRow& a : rows)
        cells << QStringList{QString(), a.client, a.name, a.scrip, a.scripName, plain(a.quantity), plain(a.trfQty), two(a.rate), two(a.value),
                             a.balance ? two(*a.balance) : QString(), a.isin, a.dpId, a.dpClient};
    filling_ = true;
    kit::fillGrid(ui_->Grid1, cells, allocationSpec());
    filling_ = false;
}

void FrmPledgeManagement::ShowAllocation() {
    depository::AllocationChoice c;
    c.bankCode = PledgeBankCode;
    c.holdingDate = ui_->txtHoldingDate->date();
    c.rateDate = ui_->TxtRateDate->date();
    c.client = ui_->TxtCode->text();
    c.branch = ui_->TxtBranchCode->text();
    c.financialFilter = ui_->CmbFinancialFilter->currentText();
    c.drMultiplier = ui_->TxtDrMultiplier->text();
    if (!c.holdingDate.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->txtHoldingDate);
    fillAllocation(depository::showAllocation(c));
}

void FrmPledgeManagement::AutoAllocateAllocation() {
    QList<depository::AllocationRow> rows = allocationRows();
    depository::autoAllocate(rows);
    filling_ = true;
    for (int r = 0; r < rows.size(); ++r)
        if (QTableWidgetItem* item = ui_->Grid1->item(r, TrfQty)) item->setText(plain(rows.at(r).trfQty));
        else ui_->Grid1->setItem(r, TrfQty, new QTableWidgetItem(plain(rows.at(r).trfQty)));
    filling_ = false;
}

void FrmPledgeManagement::SaveAllocation() {
    const QDate day = ui_->txtHoldingDate->date();
    if (!day.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->txtHoldingDate);
    const int n = depository::saveAllocation(allocationRows(), day, {BeneAcNo, BeneClientCode});
    ui::message(this, QString(), QString::number(n) + QStringLiteral("Record Save Successfully"), ui::Icon::None);
}

QList<depository::EditingRow> FrmPledgeManagement::editingRows() const {
    const QTableWidget* g = ui_->Grid2;
    QList<depository::EditingRow> rows;
    for (int r = 0; r < g->rowCount(); ++r)
        rows << depository::EditingRow{kit::cell(g, r, EScrip), kit::cell(g, r, EScripName), kit::cell(g, r, EIsin), number(g, r, Available),
                                       number(g, r, Required)};
    return rows;
}

void FrmPledgeManagement::fillEditing(const QList<depository::EditingRow>& rows) {
    QList<QStringList> cells;
    for (const depository::EditingRow& e : rows) cells << QStringList{QString(), e.scrip, e.scripName, e.isin, two(e.available), two(e.required)};
    kit::fillGrid(ui_->Grid2, cells, editingSpec());
}

void FrmPledgeManagement::ShowEditing() {
    const QDate day = ui_->txtHoldingDate->date();
    if (!day.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->txtHoldingDate);
    fillEditing(depository::showEditing(day, ui_->TxtRateDate->date()));
}

void FrmPledgeManagement::AutoAllocateEditing() {
    QList<depository::EditingRow> rows = editingRows();
    depository::autoAllocateEditing(rows, db::decimalFromText(common::leadingNumber(ui_->TxtRequiredBalance->text())));
    fillEditing(rows);
}

void FrmPledgeManagement::SaveEditing() {
    const QDate day = ui_->txtHoldingDate->date();
    if (!day.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->txtHoldingDate);
    const QList<depository::EditingRow> rows = editingRows();
    const int releases = depository::releasesOf(rows);
    if (releases > 0 &&
        ui::message(this, QStringLiteral("Confirm"),
                    QStringLiteral("Release %1 pledged scrip(s) of %2?").arg(releases).arg(common::dateText(day)), ui::Icon::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    depository::saveEditing(rows, day, ui_->TxtRateDate->date(), {BeneAcNo, BeneClientCode});
}
