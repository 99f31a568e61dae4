/*
 * Lists security rates in a grid, lets the rate column be edited and saves the grid back. Show
 * fills the grid and sets shown_, without which Save refuses to run. Both are started through
 * kit::runAction by their buttons, and an event filter on the grid puts the focus on the first
 * rate.
 */
#include "holdings/collateral/SecPriceEdit.h"

#include <QEvent>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/security_rates.h"
#include "platform/ui/messages.h"
#include "ui_SecPriceEdit.h"

namespace {
// The grid layout, the focus jump and Save all use this index, so the column can move only
// together with the headers and the locked columns.
constexpr int kRate = 2;

// Shared by the empty grid of the constructor and the filled one of Show, which keeps headers,
// widths and locks the same in both.
kit::GridSpec gridSpec() {
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Scrip Code"), QStringLiteral("Scrip Name"), QStringLiteral("Clos. Rate")};
    spec.widthsTwips = {1400, 4200, 1600};
    spec.minRows = 12;
    spec.lockedColumns = {0, 1};
    spec.numericColumns = {kRate};
    return spec;
}
}  // namespace

SecPriceEdit::SecPriceEdit(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::SecPriceEdit>()) {
    ui_->setupUi(this);
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    // The grid stays in edit mode: every move to a cell starts editing it.
    ui_->Grid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    ui_->Grid1->installEventFilter(this);
    kit::guarded(this, [this] { ui_->Text1->setToday(); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Show(); }); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Save(); }); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);
}

SecPriceEdit::~SecPriceEdit() = default;

SecPriceEdit* SecPriceEdit::open(QWidget* parent) { return kit::open<SecPriceEdit>(parent, kit::modeless); }

bool SecPriceEdit::eventFilter(QObject* watched, QEvent* event) {
    // A grid without a current cell reports column -1, so the first entry jumps to the rate of row
    // 0. When a cell editor closes, focus returns to the grid with column 2 current; the column
    // test then keeps the operator on the row being worked on.
    if (watched == ui_->Grid1 && event->type() == QEvent::FocusIn && ui_->Grid1->rowCount() > 0 &&
        ui_->Grid1->currentColumn() != kRate) {
        ui_->Grid1->setCurrentCell(0, kRate);
        ui_->Grid1->editItem(ui_->Grid1->item(0, kRate));
    }
    return QWidget::eventFilter(watched, event);
}

void SecPriceEdit::Show() {
    if (ui_->Text1->text().trimmed().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Enter Trade Date!"), ui::Icon::Information);
        return;
    }
    const QList<QStringList> rows = collateral::showSecurityRates(ui_->Check1->isChecked());
    kit::fillGrid(ui_->Grid1, rows, gridSpec());
    // The tick counts for one Show only. It is cleared after the read, so a failed read leaves it
    // set, the old rows in place and shown_ unchanged.
    ui_->Check1->setChecked(false);
    shown_ = true;
}

void SecPriceEdit::Save() {
    // Thrown rather than shown, so any new caller needs a runAction around Save, as the Command2
    // handler has.
    if (!shown_) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Press Show(F8) first"), ui::Icon::Information);
    QList<collateral::RateRow> rows;
    // Every grid row goes along, changed or not, with its code and rate; the name is not sent.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) rows << collateral::RateRow{kit::cell(ui_->Grid1, r, 0), kit::cell(ui_->Grid1, r, kRate)};
    collateral::saveSecurityRates(rows);
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Rates Successfully Updated!"), ui::Icon::Information);
}
