/*
 * Takes a trade date and an optional client code and turns them into a charges report to view,
 * print or export. The three output buttons share one path: ShowSTTRep reads the boxes and either
 * throws a refusal or returns a ReportRequest, which the caller hands to its output. Because it
 * can throw, the buttons reach it inside kit::runAction. The static open chooses which of two
 * windows the command brings up.
 */
#include "reports/registers/Cust_ChrgFO.h"

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/field_check.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/ui/widgets.h"
#include "reports/registers/Cust_Chrg_FO1.h"
#include "reports/registers/register_boxes.h"
#include "reports/registers/register_outputs.h"
#include "ui_Cust_ChrgFO.h"

Cust_ChrgFO::Cust_ChrgFO(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Cust_ChrgFO>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->Command2, &QPushButton::clicked, this, &Cust_ChrgFO::View);
    connect(ui_->Command3, &QPushButton::clicked, this, &Cust_ChrgFO::DosPrint);
    connect(ui_->Command4, &QPushButton::clicked, this, &Cust_ChrgFO::Export);
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    ui_->Command1->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    connect(ui_->Command1, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] { ui_->Text1->setText(reports::pickCode(this, QStringLiteral("clienthelp"), QStringLiteral("Client"))); });
    });
    kit::keyClicks(this, QKeySequence(Qt::Key_F11), ui_->Command2);
    kit::keyClicks(this, QKeySequence(Qt::Key_F12), ui_->Command3);
    kit::keyClicks(this, QKeySequence(Qt::Key_F7), ui_->Command4);
    kit::keyClicks(this, QKeySequence(Qt::Key_F3), ui_->Command1);
    kit::escapeClicks(this, ui_->Command5);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text2, ui_->Text4, ui_->Text1}) ui::typeCapitals(box);
    kit::selectAllOnFocus(ui_->Text2);
    kit::selectAllOnFocus(ui_->Text1);
    reports::checkDateBoxOnLeave(ui_->Text2);
    // An empty code passes, so the client is optional, and ShowSTTRep hands the empty text on to
    // the query. A code that PartyExists does not find brings the message and a false result.
    kit::checkOnLeave(ui_->Text1, [this] {
        if (ui_->Text1->text().isEmpty() || common::PartyExists(ui_->Text1->text())) return true;
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client"), ui::Icon::Information);
        return false;
    }, {ui_->Command5, ui_->Command1});
    kit::guarded(this, [this] { ui_->Text2->setText(common::dateText(common::GetServerDate())); });
}

// Defined here, where the generated Ui class is complete; the header only forward-declares it, and
// unique_ptr can't delete an incomplete type.
Cust_ChrgFO::~Cust_ChrgFO() = default;

QWidget* Cust_ChrgFO::open(QWidget* parent) {
    if (common::session().CompanyName.startsWith(QLatin1String("BRAKO"))) {
        QWidget* w = kit::open<Cust_Chrg_FO1>(parent, kit::mdiChild);
        if (w) {
            // An MDI child sits inside a frame, so size and position go to the parent when there
            // is one. A twip is 1/1440 inch: 14415 by 9240 is about 10 by 6.4 inches. The move
            // keeps x and changes the top edge alone.
            QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
            frame->resize(kit::twips(14415), kit::twips(9240));
            frame->move(frame->x(), kit::twips(60));
        }
        return w;
    }
    QWidget* w = kit::open<Cust_ChrgFO>(parent, kit::mdiChild);
    if (w) (w->parentWidget() ? w->parentWidget() : w)->resize(kit::twips(7050), kit::twips(3600));
    return w;
}

common::ReportRequest Cust_ChrgFO::ShowSTTRep() const {
    if (ui_->Text2->text().trimmed().isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Trade Date is Missing!"), ui::Icon::Information, ui_->Text2);
    // The braces evaluate left to right, so the date is converted before the other boxes are read
    // and before a statement is built.
    const reports::CustChargeFilter f{reports::dateForQuery(ui_->Text2), ui_->Text4->text(), ui_->Text1->text()};
    const reports::SqlStatement s = reports::ShowSTTRepQuery(f);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    // Query and layout take the date from the same filter, so the two can't be for different days.
    r.layout = reports::CustChrgFORP(f.tradeDate);
    r.reportFile = QStringLiteral("CustChrgFORP.json");
    return r;
}

void Cust_ChrgFO::STTExport() { common::ExportReport(ShowSTTRep(), common::ExportFormat::PaginatedText, 60, 15, true); }

void Cust_ChrgFO::View() {
    kit::runAction(this, [this] { kit::ShowReport(ShowSTTRep(), QStringLiteral("Custodian Charges Report(F&O) "), false, this); });
}

void Cust_ChrgFO::DosPrint() {
    kit::runAction(this, [this] { common::DosPrint(ShowSTTRep(), 60, 15, true); });
}

void Cust_ChrgFO::Export() {
    // The message depends on runAction's result, so a run that reports failure ends without it.
    if (kit::runAction(this, [this] { STTExport(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Custodian Charges Report Exported Successfully"), ui::Icon::Information);
}
