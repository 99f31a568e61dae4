/*
 * Sets up the window for FEXP bills, whose trade date is picked from a combo box, and leaves its
 * behaviour to BillWindow. The spec goes to the base first, then the form is built and wired.
 */
#include "reports/bills/cmtmexp.h"

#include "common/window/open.h"
#include "ui_cmtmexp.h"

namespace {
bills::BillWindowSpec spec() {
    // Fields left out stay null, false or empty: no formatOne means the "Default" format, and no
    // mailBody means mail with the subject only.
    bills::BillWindowSpec s{};
    s.windowName = "cmtmexp";
    s.billType = "FEXP";
    s.viewerCaption = "Future Expiry Bills ";
    s.exchange = "Combo1";
    s.tradeDate = "Combo2";
    s.clientFirst = "Text2";
    s.clientLast = "Text3";
    s.branch = "Combo4";
    s.subBranch = "Combo5";
    s.view = "Command1";
    s.dosPrint = "Command2";
    s.exportButton = "Command3";
    s.mail = "Command5";
    s.exit = "Command4";
    s.clientHelp = "Command6";
    s.clientHelpOpens = true;
    s.escapeCloses = true;
    s.needsTradeDate = true;
    s.exportMessage = QStringLiteral("Mtm Bills Successfully Exported");
    s.printScriptArgument = true;
    s.mailFilePrefix = QStringLiteral("FUTEXP_");
    // Date 25-01-2024 and client A1 give "Future Expiry Bill(25-01-2024)-A1".
    s.mailSubject = [](const QString& date, const QString& client) {
        return QStringLiteral("Future Expiry Bill(") + date + QStringLiteral(")-") + client;
    };
    s.mailSuccess = QStringLiteral("Future Expiry Bills Emailed to Clients Successfully");
    return s;
}
}  // namespace

cmtmexp::cmtmexp(QWidget* parent) : bills::BillWindow(spec(), parent), ui_(std::make_unique<Ui::cmtmexp>()) {
    ui_->setupUi(this);
    // The form's controls must exist by now.
    wire();
}

cmtmexp::~cmtmexp() = default;

cmtmexp* cmtmexp::open(QWidget* parent) { return kit::open<cmtmexp>(parent, kit::modeless); }
