/*
 * Shows the bill log of one client in a read-only grid. The constructor fills the heading boxes
 * from the scope and then loads the settlement period and the rows. Editing the settlement number
 * later refreshes only the period labels; the rows stay those of the scope the window was opened
 * with.
 */
#include "posting/bills/FRMBILLLOG.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "ui_FRMBILLLOG.h"

namespace {
// The grid spec carries nothing but these names, so their order must match the cells of
// posting::billLogRows.
const QStringList kHeaders{QStringLiteral("Status"), QStringLiteral("Code"), QStringLiteral("Client Name"),
                           QStringLiteral("Brok"), QStringLiteral("STAX On Brok"), QStringLiteral("NSETAX"),
                           QStringLiteral("STAX On NSETAX"), QStringLiteral("STT"), QStringLiteral("STAMP "),
                           QStringLiteral("STAX ON STAMP"), QStringLiteral("Net Amt")};

kit::GridSpec gridSpec() {
    kit::GridSpec s;
    s.headers = kHeaders;
    s.readOnly = true;
    return s;
}

}  // namespace

FRMBILLLOG::FRMBILLLOG(const posting::BillLogScope& scope, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FRMBILLLOG>()) {
    ui_->setupUi(this);
    (scope.cashSeg ? ui_->Option1 : ui_->Option2)->setChecked(true);
    // A cash-segment bill is found by settlement, so its bill date stays blank.
    ui_->Text1->setText(scope.cashSeg ? QString() : common::dateText(scope.bdate));
    ui_->Text2->setText(scope.settno);
    ui_->Label6->setText(posting::billTypeName(scope.billtype));
    QFont f = ui_->Grid1->horizontalHeader()->font();
    f.setBold(true);
    ui_->Grid1->horizontalHeader()->setFont(f);
    // Filled empty first, so the headings are there even if the loading below fails.
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    kit::runAction(this, [&] {
        // Reads the settlement number back from Text2, which must be set by now.
        settlementLeft();
        kit::fillGrid(ui_->Grid1, posting::billLogRows(common::session().Con1, scope), gridSpec());
    });
    connect(ui_->Text2, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Skips text already in capitals, so the cursor does not jump to the end on each key.
        if (t != t.toUpper()) ui_->Text2->setText(t.toUpper());
    });
    connect(ui_->Text2, &QLineEdit::editingFinished, this, [this] { kit::guarded(this, [this] { settlementLeft(); }); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command1);
}

FRMBILLLOG::~FRMBILLLOG() = default;

// Hides QWidget::show(), so show() without arguments does not compile on this type. Each call
// builds a new window, because the rows are loaded only in the constructor.
void FRMBILLLOG::show(QWidget* parent, const posting::BillLogScope& scope) {
    kit::openNew<FRMBILLLOG>(parent, [&] { return new FRMBILLLOG(scope, nullptr); }, kit::modal);
}

void FRMBILLLOG::settlementLeft() {
    const QStringList period = posting::settlementPeriod(common::session().Con1, ui_->Text2->text().trimmed());
    // value() gives an empty string past the end of the list, so a shorter result blanks the
    // labels instead of reading out of range.
    ui_->Label3->setText(period.value(0));
    ui_->Label4->setText(period.value(1));
}
