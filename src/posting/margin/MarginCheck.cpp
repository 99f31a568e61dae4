/*
 * Lists the balances returned by marginCheck for a chosen margin kind, exchange and date. The
 * control account is looked up when the exchange is picked and kept in control_, which show() then
 * uses with the exchange on screen. A new way of changing the exchange must therefore refresh
 * control_ too.
 */
#include "posting/margin/MarginCheck.h"

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/margin/day_postings.h"
#include "posting/margin/margin_windows.h"
#include "ui_MarginCheck.h"

using namespace posting::margin;

namespace {
// The heading order must match the order in which show() fills each row.
kit::GridSpec grid() {
    kit::GridSpec g;
    g.headers = {QStringLiteral("Date"), QStringLiteral("Margin Code"), QStringLiteral("Bal")};
    g.readOnly = true;
    return g;
}
}  // namespace

MarginCheck::MarginCheck(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::MarginCheck>()) {
    ui_->setupUi(this);
    kit::fillCodes(ui_->Combo1, {QStringLiteral("MG13"), QStringLiteral("Additional")});
    ui_->Combo1->setCurrentIndex(0);
    exchangeList(ui_->Combo2, QStringLiteral("NFO"), QStringLiteral("NFO"));
    kit::fillGrid(ui_->Grid1, {}, grid());
    // The account held so far is passed in and replaced by the result; on the first call it is
    // empty.
    const auto pickExchange = [this] { control_ = checkControlAccount(sessionRun(), ui_->Combo2->currentText(), control_); };
    kit::guarded(this, pickExchange);
    connect(ui_->Combo2, &QComboBox::activated, this, [this, pickExchange] { kit::guarded(this, pickExchange); });
    ui_->Text1->setText(common::dateText(kit::today()));
    kit::checkDateOnLeave(ui_->Text1);
    connect(ui_->cmdShow, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { show(); }); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QWidget::close);
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
}

MarginCheck::~MarginCheck() = default;

void MarginCheck::open(QWidget* parent) { kit::open<MarginCheck>(parent, kit::modal); }

// Hides QWidget::show inside this class, so an unqualified call here fills the grid rather than
// showing the window.
void MarginCheck::show() {
    // Whatever is not exactly MG13 counts as Additional.
    const MarginKind kind = ui_->Combo1->currentText() == QLatin1String("MG13") ? MarginKind::Mg13 : MarginKind::Additional;
    QList<QStringList> rows;
    for (const CheckRow& r : marginCheck(sessionRun(), kind, ui_->Combo2->currentText(), control_, common::dateOf(ui_->Text1->text())))
        rows.append({common::dateText(r.date), r.account, r.balance});
    kit::fillGrid(ui_->Grid1, rows, grid());
}
