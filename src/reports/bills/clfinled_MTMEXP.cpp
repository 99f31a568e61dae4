/*
 * Shows one client's derivative bill in a modal dialog and exports or prints it as text. showBill
 * copies the caller's values into the window and calls load, which derives the bill type, sets the
 * print permission and the labels, and ends in ShowClientBill. That method queries and redraws the
 * bill for the exchange chosen in Combo5, and runs again when the user picks another. Export and
 * Dos Print build their own request from the same type, date, client and exchange.
 */
#include "reports/bills/clfinled_MTMEXP.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "reports/bills/bill_runs.h"
#include "reports/bills/bill_statements.h"
#include "reports/bills/bill_view.h"
#include "ui_clfinled_MTMEXP.h"

// setupUi must come first, since the other lines use the controls it creates. printItem_ is kept
// because load enables or disables it together with the button.
clfinled_MTMEXP::clfinled_MTMEXP(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::clfinled_MTMEXP>()) {
    ui_->setupUi(this);
    ui_->Combo5->addItems({"NFO", "BFO", "MFO", "SLB"});
    kit::pictureButton(ui_->Command1, QStyle::SP_DialogCloseButton);
    ui_->Command1->setToolTip(QStringLiteral("Close"));
    kit::escapeClicks(this, ui_->Command1);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Command2, &QPushButton::clicked, this, &clfinled_MTMEXP::Export_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &clfinled_MTMEXP::DosPrint_Click);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_export"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7),
                 [this] { Export_Click(); });
    printItem_ = kit::addItem(this, options, QStringLiteral("m_print"), QStringLiteral("Dos Print"),
                              QKeySequence(Qt::Key_F12), [this] { DosPrint_Click(); });
    // A change of exchange rebuilds the screen, so the screen and report.txt show the same bill.
    connect(ui_->Combo5, &QComboBox::textActivated, this, [this] { kit::guarded(this, [this] { ShowClientBill(); }); });
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
clfinled_MTMEXP::~clfinled_MTMEXP() = default;

void clfinled_MTMEXP::showBill(QWidget* parent, const QString& client, const QString& billNo, const QString& billDate,
                               const QString& exchange) {
    // The lambda captures the arguments by reference and is valid only during this call. The
    // members must be set before load, which reads them.
    const auto make = [&] {
        auto* w = new clfinled_MTMEXP;
        w->v_client = client;
        w->v_BillNo = billNo;
        w->v_billdate = billDate;
        w->exchange = exchange;
        w->load();
        return w;
    };
    kit::openNew<clfinled_MTMEXP>(parent, make, kit::modal);
}

// The bill number decides the type, the caption and the print tag. billType_ has to be set before
// ShowClientBill, which filters by it.
void clfinled_MTMEXP::load() {
    const bills::BillKind kind = bills::billKindOf(v_BillNo);
    billType_ = kind.type;
    setWindowTitle(kind.caption);
    ui_->Text1->setText(v_client);
    ui_->Text3->setText(v_BillNo);
    ui_->Text4->setText(v_billdate);
    kit::guarded(this, [this, kind] {
        ui_->Text2->setText(common::GetPartyName(v_client));
        const QString owner = common::session().user;
        // The session user is the schema name and goes into the text because an identifier cannot
        // be a bound parameter; the client code is bound.
        const report::Data tags = report::query(
            common::session().Con1, QStringLiteral("SELECT PRINTTAGS FROM %1.PARTYMST WHERE PAR_CODE = ?").arg(owner),
            {v_client});
        // The menu item obeys the print flag as the button does.
        const bool printable = tags.rows.isEmpty() || bills::printTagAllows(tags.rows[0].value(0), kind.printTag);
        ui_->Command3->setEnabled(printable);
        printItem_->setEnabled(printable);
        QString narr = db::scalar(common::session().Con1,
                                  QStringLiteral("SELECT STAMPDUTYNARR FROM %1.PARA LIMIT 1").arg(owner))
                           .toString();
        // Without a configured narration the labels read STAMPDUTY and STAX ON STAMPDUTY.
        if (narr.isEmpty()) narr = QStringLiteral("STAMPDUTY");
        ui_->Label11->setText(narr);
        ui_->Label12->setText(QStringLiteral("STAX ON ") + narr);
        // An exchange outside the four fixed entries is added first, because a list-only combo box
        // ignores setCurrentText for a text it does not hold, and the bill would then be built for
        // another exchange.
        if (ui_->Combo5->findText(exchange) < 0 && !exchange.isEmpty()) ui_->Combo5->addItem(exchange);
        ui_->Combo5->setCurrentText(exchange);
        // Comes last because it reads the exchange from Combo5, not from the member.
        ShowClientBill();
    });
}

// Setting both ends of the date and client ranges to the same value limits the statement to one
// bill date and one client. It can be called repeatedly, as each call queries again and refills
// the grid and boxes.
void clfinled_MTMEXP::ShowClientBill() {
    bills::BillFilters f;
    f.billType = billType_;
    f.dateFrom = f.dateTo = v_billdate;
    f.clientFrom = f.clientTo = v_client;
    f.exchange = ui_->Combo5->currentText();
    common::SqlStatement s;
    {
        // oneClient must be alive while the statement is built, and the block ends its life right
        // after. That is why s is declared outside: the query runs later.
        bills::OneClientBill oneClient;
        s = bills::billStatement(f, false);
    }
    auto& session = common::session();
    const bills::BillViewResult v =
        bills::billView(report::query(session.Con1, s.sql, s.args), common::IsTrnxTaxInOtherCharges());
    kit::GridSpec grid;
    grid.headers = QStringList{"Contract", "Qty", "Trade Price", "Net Price", "Brok.", "Debit", "Credit"};
    grid.widthsTwips = {32 * 120, 7 * 120, 7 * 120, 7 * 120, 7 * 120, 10 * 120, 10 * 120};
    grid.minRows = 10;
    grid.readOnly = true;
    grid.numericColumns = {1, 2, 3, 4, 5, 6};
    kit::fillGrid(ui_->Grid1, v.lines, grid);
    const struct {
        QLineEdit* box;
        QString text;
    } boxes[] = {{ui_->Text20, v.saleTurnover}, {ui_->Text21, v.buyTurnover},    {ui_->Text5, v.totalCredit},
                 {ui_->Text6, v.totalDebit},    {ui_->Text9, v.netValue},        {ui_->Text7, v.brokerage},
                 {ui_->Text8, v.staxBrokerage}, {ui_->Text11, v.trxnCharges},    {ui_->Text14, v.staxTrxnCharges},
                 {ui_->Text12, v.otherCharges}, {ui_->Text13, v.staxOtherCharges}, {ui_->Text15, v.stt},
                 {ui_->Text10, v.netAmount},    {ui_->Text16, v.tax1.amount},    {ui_->Text17, v.tax1.stax},
                 {ui_->Text19, v.tax2.amount},  {ui_->Text18, v.tax2.stax},      {ui_->Text22, v.totMinBrok.amount},
                 {ui_->Text23, v.totMinBrok.stax}, {ui_->Text24, v.tax3.amount}, {ui_->Text25, v.tax3.stax}};
    // These boxes are filled even when the bill has no lines, so a change to an exchange without
    // trades does not leave the amounts of the previous one.
    for (const auto& b : boxes) {
        b.box->setText(b.text);
        b.box->setAlignment(Qt::AlignRight);
    }
    // The transaction charge and its stax appear or vanish as a whole, labels and boxes together,
    // and this is settled before the return for an empty bill.
    for (QWidget* w : {static_cast<QWidget*>(ui_->Label10), static_cast<QWidget*>(ui_->Text11),
                       static_cast<QWidget*>(ui_->Label13), static_cast<QWidget*>(ui_->Text14)})
        w->setVisible(v.trxnChargesShown);
    if (v.lines.isEmpty()) return;  // no lines: the levy labels keep their captions
    const struct {
        // A reference into v, which outlives this table.
        const bills::BillLevy& levy;
        QLabel* label;
        QLineEdit* box;
        QLabel* staxLabel;
        QLineEdit* staxBox;
    } levies[] = {{v.tax1, ui_->Label15, ui_->Text16, ui_->Label16, ui_->Text17},
                  {v.tax2, ui_->Label18, ui_->Text19, ui_->Label17, ui_->Text18},
                  {v.totMinBrok, ui_->Label21, ui_->Text22, ui_->Label22, ui_->Text23},
                  {v.tax3, ui_->Label24, ui_->Text24, ui_->Label25, ui_->Text25}};
    for (const auto& l : levies) {
        // The narration decides, not the amount: a named levy of zero is still shown, and one
        // without a name hides all four of its controls.
        const bool shown = !l.levy.narration.isEmpty();
        for (QWidget* w : {static_cast<QWidget*>(l.label), static_cast<QWidget*>(l.box), static_cast<QWidget*>(l.staxLabel),
                           static_cast<QWidget*>(l.staxBox)})
            w->setVisible(shown);
        if (!shown) continue;
        l.label->setText(l.levy.narration);
        l.staxLabel->setText(QStringLiteral("Stax on ") + l.levy.narration);
    }
    // Must follow the loop, which shows or hides this pair by the narration of tax3 alone; the
    // flag has the last word.
    ui_->Label25->setVisible(v.tax3StaxShown);
    ui_->Text25->setVisible(v.tax3StaxShown);
}

// Takes client and exchange from the controls, so the file follows the exchange now selected on
// screen.
void clfinled_MTMEXP::exportText() {
    bills::exportBill(bills::oneClientBill(billType_, v_billdate, ui_->Text1->text(), ui_->Combo5->currentText()),
                      common::FileKind::Text);
}

// The success message appears only when runAction reports true.
void clfinled_MTMEXP::Export_Click() {
    if (kit::runAction(this, [this] { exportText(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Bill Exported Successfully"), ui::Icon::Information);
}

// The button's state carries the print permission set in load, and checking it here also covers
// calls that do not come from the button. The export runs first, so the script starts only after
// the text is written; if the export throws, it does not start.
void clfinled_MTMEXP::DosPrint_Click() {
    if (!ui_->Command3->isEnabled()) return;
    kit::runAction(this, [this] {
        exportText();
        common::StartPrintScript(QStringLiteral("print"));
    });
}
