/*
 * Shows the depository holdings for one set of inputs in a read-only grid, with their total and an
 * export. SHOWDETAIL queries the rows and fills the grid; from then on the grid is the source, as
 * ShowTotal and Export both read its cells back instead of querying again. The column positions
 * set in listSpec are therefore shared by all three.
 */
#include "holdings/depository/DPPOA_detail.h"

#include <QHeaderView>

#include "common/text/number_text.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "ui_DPPOA_detail.h"

namespace {

// Column 0 is an untitled margin, so the data starts at 1. Moving a column also means changing the
// indexes in ShowTotal and Export.
kit::GridSpec listSpec() {
    kit::GridSpec s;
    s.headers = {QString(), "Code", "IsinCode", "Rate", "Holding", "Holding Value"};
    s.widthsTwips = {150, 1200, 1800, 1300, 1300, 1800};
    s.readOnly = true;
    s.numericColumns = {3, 4, 5};
    return s;
}

}  // namespace

DPPOA_detail::DPPOA_detail(const depository::PoaInputs& inputs, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::DPPOA_detail>()), inputs_(inputs) {
    ui_->setupUi(this);
    ui_->Text1->setText(inputs.client);
    ui_->Grid1->verticalHeader()->hide();
    // The headings and one blank row are put up before the load, so the window still has its
    // layout if the query throws.
    kit::fillGrid(ui_->Grid1, {}, [] {
        kit::GridSpec s = listSpec();
        s.minRows = 1;
        return s;
    }());
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command1);
    kit::guarded(this, [this] { SHOWDETAIL(); });
}

DPPOA_detail::~DPPOA_detail() = default;

// A key missing from the map gives an empty string, or false for leaveOutIlliquid, without an
// error.
depository::PoaInputs DPPOA_detail::inputsOf(const QVariantMap& in) {
    depository::PoaInputs p;
    p.client = in.value(QStringLiteral("client")).toString();
    p.dpLink = in.value(QStringLiteral("DP_LINK")).toString();
    p.dpcLink = in.value(QStringLiteral("DPC_LINK")).toString();
    p.nseSettlement = in.value(QStringLiteral("nseSettlement")).toString();
    p.bseSettlement = in.value(QStringLiteral("bseSettlement")).toString();
    p.leaveOutIlliquid = in.value(QStringLiteral("leaveOutIlliquid")).toBool();
    return p;
}

DPPOA_detail* DPPOA_detail::open(QWidget* parent, const QVariantMap& inputs) {
    const depository::PoaInputs p = inputsOf(inputs);
    return kit::openNew<DPPOA_detail>(parent, [&p] { return new DPPOA_detail(p); }, kit::modeless);
}

void DPPOA_detail::SHOWDETAIL() {
    const QList<depository::PoaRow> rows = depository::poaHoldings(inputs_);
    QList<QStringList> cells;
    // A row without a value is shown as 0. The order of the cells must follow the headers in
    // listSpec.
    for (const depository::PoaRow& r : rows)
        cells << QStringList{QString(), r.code, r.isin, db::decimalToText(r.rate), db::decimalToText(r.holding),
                             db::decimalToText(r.value.value_or(0))};
    kit::GridSpec s = listSpec();
    s.minRows = 1;
    kit::fillGrid(ui_->Grid1, cells, s);
    // Keeps one blank row when there are no holdings.
    ui_->Grid1->setRowCount(std::max<int>(1, int(cells.size())));
    ShowTotal();
}

// Must run after the grid is filled. Only the code and the value are read back, from columns 1 and
// 5; the other fields are placeholders, so poaTotal must not come to depend on them here.
void DPPOA_detail::ShowTotal() {
    QList<depository::PoaRow> rows;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
        rows << depository::PoaRow{kit::cell(ui_->Grid1, r, 1), {}, 0, 0,
                                   db::decimalFromText(common::leadingNumber(kit::cell(ui_->Grid1, r, 5)))};
    ui_->Text3->setText(db::decimalToText(depository::poaTotal(rows), 2));
}

void DPPOA_detail::Export() {
    QString path;
    const bool written = kit::runAction(this, [&] {
        QList<QStringList> rows{{"Code", "IsinCode", "Rate", "Holding", "Holding Value"}};
        // Skips the margin column, matching the five headings above. With no holdings, the blank
        // row is exported beneath them.
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c) cells << kit::cell(ui_->Grid1, r, c);
            rows << cells;
        }
        path = depository::writePoaSheet(rows);
    });
    // path is filled inside the action, so it is used only when the action succeeded.
    if (written) ui::message(this, QStringLiteral("Message"), QStringLiteral("File Successfully Exported : ") + path, ui::Icon::Information);
}
