/*
 * Configures the shared bill window for option premium bills; the behaviour comes from BillWindow,
 * and this class supplies the form and the settings.
 */
#include "reports/bills/opbill.h"

#include "common/window/open.h"
#include "ui_opbill.h"

namespace {
// Controls are given as object names because the spec is built for the base constructor, before
// the form exists. Renaming a control in the form means changing its name here.
bills::BillWindowSpec spec() {
    bills::BillWindowSpec s{};
    s.windowName = "opbill";
    s.billType = "OPTDLY";
    s.viewerCaption = "Option Premium Bill";
    s.exchange = "Combo4";
    s.tradeDate = "Text1";
    s.clientFirst = "Text4";
    s.clientLast = "Text2";
    s.branch = "Combo2";
    s.subBranch = "Combo1";
    s.formatOne = "Option2";
    s.view = "Command5";
    s.dosPrint = "Command4";
    s.exportButton = "Command3";
    s.mail = "Command6";
    s.exit = "Command2";
    s.clientHelp = "Command1";
    s.formatOneNeedsClient = true;
    s.scripHelpKey = true;
    s.lastClientMessage = true;
    s.exportMessage = QStringLiteral("Option Premium Bills Successfully Exported");
    s.exportTitle = QStringLiteral("Option Premium Bills");
    s.mailFilePrefix = QStringLiteral("OptBill_");
    s.mailSubject = [](const QString& date, const QString& client) {
        return QStringLiteral("Option Premium Bill of F&O ") + date + QLatin1Char('-') + client;
    };
    s.mailSuccess = QStringLiteral("Option Bills Emailed to Clients Successfully");
    return s;
}
}  // namespace

opbill::opbill(QWidget* parent) : bills::BillWindow(spec(), parent), ui_(std::make_unique<Ui::opbill>()) {
    // The form must be set up before wire(), since the controls do not exist earlier.
    ui_->setupUi(this);
    wire();
}

// Defined here, where Ui::opbill is a complete type that unique_ptr can delete.
opbill::~opbill() = default;

opbill* opbill::open(QWidget* parent) { return kit::open<opbill>(parent, kit::modeless); }
