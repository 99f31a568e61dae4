#include "masters/accounts/partylist.h"

#include <QMenu>

#include "common/db_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/accounts/party_list.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "ui_partylist.h"

partylist::partylist(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::partylist>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Show(); });
    kit::addItem(this, options, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                 [this] { DosPrint(); });
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { Export(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
                 [this] { kit::closeWindow(this); });
    Show();
}

partylist::~partylist() = default;

partylist* partylist::open(QWidget* parent) { return kit::open<partylist>(parent, kit::modeless); }

bool partylist::Show() {
    return kit::runAction(this, [this] {
        // A failed statement keeps the report shown before.
        common::PreparedReport p = common::PrepareReport(accounts::clientListRequest());
        report_ = std::move(p);
        ui_->crv->setReportSource(report_->def, report_->data);
        ui_->crv->viewReport();
    });
}

void partylist::party_exp() {
    if (!report_) throw std::runtime_error("There is no report to print or export: Show the list first.");
    accounts::exportClientList(*report_);
}

bool partylist::DosPrint() {
    return kit::runAction(this, [this] {
        party_exp();
        common::StartPrintScript(QStringLiteral("print"));
    });
}

bool partylist::Export() {
    if (!kit::runAction(this, [this] { party_exp(); })) return false;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Succesfully"), ui::Icon::Information);
    return true;
}
