/*
 * Describes the option expiry bill window by the names of its widgets and its bill type, and
 * leaves the behaviour to bills::BillWindow.
 */
#include "reports/bills/OptExp.h"

#include "common/window/open.h"
#include "ui_OptExp.h"

namespace {
bills::BillWindowSpec spec() {
    bills::BillWindowSpec s{};
    s.windowName = "OptExp";
    s.billType = "OPEXP";
    s.viewerCaption = "Option Expiry Bill";
    s.exchange = "Combo4";
    s.tradeDate = "Text1";
    s.clientFirst = "Text4";
    s.clientLast = "Text2";
    s.branch = "Combo2";
    s.subBranch = "Combo1";
    s.view = "Command5";
    s.dosPrint = "Command4";
    s.exportButton = "Command3";
    s.exit = "Command2";
    s.clientHelp = "Command1";
    s.lastClientMessage = true;
    s.exportMessage = QStringLiteral("Option Expiry Bills Successfully Exported");
    return s;
}
}  // namespace

OptExp::OptExp(QWidget* parent) : bills::BillWindow(spec(), parent), ui_(std::make_unique<Ui::OptExp>()) {
    ui_->setupUi(this);
    // Has to follow setupUi(): the spec refers to widgets by object name, and they do not exist
    // before that call.
    wire();
}

OptExp::~OptExp() = default;

OptExp* OptExp::open(QWidget* parent) { return kit::open<OptExp>(parent, kit::modeless); }
