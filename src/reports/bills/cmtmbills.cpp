/*
 * Sets up the window for FDLY bills by describing its form to BillWindow, which does the work. The
 * constructor passes the spec to the base, builds the form and then calls wire.
 */
#include "reports/bills/cmtmbills.h"

#include "common/window/open.h"
#include "ui_cmtmbills.h"

namespace {
bills::BillWindowSpec spec() {
    // The braces zero every field not set below, so needsTradeDate and printScriptArgument stay
    // false.
    bills::BillWindowSpec s{};
    s.windowName = "cmtmbills";
    s.billType = "FDLY";
    s.viewerCaption = "Daily MTM Bills ";
    s.exchange = "Combo4";
    s.tradeDate = "Text1";
    s.clientFirst = "Text2";
    s.clientLast = "Text3";
    s.branch = "Combo2";
    s.subBranch = "Combo1";
    s.formatOne = "Option2";
    s.view = "Command1";
    s.dosPrint = "Command2";
    s.exportButton = "Command3";
    s.mail = "Command5";
    s.exit = "Command4";
    s.clientHelp = "Command6";
    s.clientHelpOpens = true;
    s.escapeCloses = true;
    s.lastClientMessage = true;
    s.exportMessage = QStringLiteral("Mtm Bills Successfully Exported");
    s.mailFilePrefix = QStringLiteral("DailyBill_");
    // Date 05-01-2024 and client A1 give "Daily MTM Bill of F&O 05-01-2024-A1".
    s.mailSubject = [](const QString& date, const QString& client) {
        return QStringLiteral("Daily MTM Bill of F&O ") + date + QLatin1Char('-') + client;
    };
    s.mailBody = QStringLiteral("Daily MTM Bill");
    s.mailSuccess = QStringLiteral("MTM Bills Emailed to Clients Successfully");
    return s;
}
}  // namespace

cmtmbills::cmtmbills(QWidget* parent) : bills::BillWindow(spec(), parent), ui_(std::make_unique<Ui::cmtmbills>()) {
    ui_->setupUi(this);
    // Must follow setupUi, because the controls named in the spec do not exist before it.
    wire();
}

cmtmbills::~cmtmbills() = default;

cmtmbills* cmtmbills::open(QWidget* parent) { return kit::open<cmtmbills>(parent, kit::modeless); }
