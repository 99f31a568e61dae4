/*
 * Shows one client's delivery bill of a settlement in a modal dialog and exports or prints it.
 * showBill sets the members and calls load, which fills the header boxes, runs the statement from
 * cash_bill and puts the resulting view into the grid and amount boxes. Export and Dos Print do
 * not reuse those rows: they build a new request from the settlement and client boxes, so load has
 * to run first.
 */
#include "reports/bills/clfinled_combills.h"

#include <QPushButton>
#include <QStyle>

#include "common/lookups.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "reports/bills/cash_bill.h"
#include "ui_clfinled_combills.h"

clfinled_combills::clfinled_combills(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::clfinled_combills>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command1, QStyle::SP_DialogCloseButton);
    kit::escapeClicks(this, ui_->Command1);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Command2, &QPushButton::clicked, this, &clfinled_combills::Export_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &clfinled_combills::DosPrint_Click);
}

// Has to be defined where the Ui class is complete, since unique_ptr deletes it here.
clfinled_combills::~clfinled_combills() = default;

void clfinled_combills::showBill(QWidget* parent, const QString& client, const QString& billNo, const QString& settNo,
                                 const QString& billDate, const QString& exchange) {
    // Captures by reference, so it may run only during this call; all five members are set before
    // load reads them.
    const auto make = [&] {
        auto* w = new clfinled_combills;
        w->v_client = client;
        w->v_BillNo = billNo;
        w->V_SettNo = settNo;
        w->v_billdate = billDate;
        w->exchange = exchange;
        w->load();
        return w;
    };
    kit::openNew<clfinled_combills>(parent, make, kit::modal);
}

void clfinled_combills::load() {
    ui_->Text1->setText(v_client);
    ui_->Text3->setText(v_BillNo);
    ui_->Text4->setText(v_billdate);
    // exportText reads the settlement back from this box, and the client from Text1.
    ui_->Text12->setText(V_SettNo);
    kit::guarded(this, [this] {
        ui_->Text2->setText(common::GetPartyName(v_client));
        kit::fillExchanges(ui_->Combo5, QStringLiteral("NFO"));
        // The exchange is only displayed here: the bill statement takes just the settlement and
        // the client.
        kit::showCode(ui_->Combo5, exchange);
        const common::SqlStatement s = bills::cashBillStatement(V_SettNo, v_client);
        const bills::CashBillView v = bills::cashBillView(report::query(common::session().Con1, s.sql, s.args));
        kit::GridSpec grid;
        grid.headers = QStringList{"", "Scrip", "Scrip Name", "Mkt Rate", "Net Rate", "Buy Qty", "Buy Value", "Sale Qty", "Sale Value"};
        // Widths are given for the first three of the nine columns, and the scrip code column gets
        // 0.
        grid.widthsTwips = {300, 0, 2000};
        grid.readOnly = true;
        kit::fillGrid(ui_->Grid1, v.lines, grid);
        // Pairs each box with its text, all of them already formatted by cashBillView.
        const struct {
            QLineEdit* box;
            QString text;
        } boxes[] = {{ui_->Text5, v.saleTotal},   {ui_->Text6, v.buyTotal},      {ui_->Text9, v.netValue},
                     {ui_->Text7, v.brokerage},   {ui_->Text8, v.staxBrokerage}, {ui_->Text11, v.trxnTax},
                     {ui_->Text14, v.staxTrxnTax}, {ui_->Text13, v.stampDuty},    {ui_->Text15, v.staxStamp},
                     {ui_->Text10, v.netAmount}};
        for (const auto& b : boxes) b.box->setText(b.text);
    });
}

// The 60 lines and 12 characters per inch repeat the values in Combills().
void clfinled_combills::exportText() {
    common::ExportReport(bills::cashBillRequest(ui_->Text12->text(), ui_->Text1->text()), common::ExportFormat::PaginatedText,
                         60, 12, false);
}

// A failed export gives no success message, as runAction must return true.
void clfinled_combills::Export_Click() {
    if (kit::runAction(this, [this] { exportText(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Bill Exported Successfully"), ui::Icon::Information);
}

// Export and script share one action, in this order, so an exception in the export keeps the
// script from starting on an older text.
void clfinled_combills::DosPrint_Click() {
    kit::runAction(this, [this] {
        exportText();
        common::StartPrintScript(QStringLiteral("print"));
    });
}
