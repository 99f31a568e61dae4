/*
 * Shows the clients of a date range and branch in a read-only grid, filled only on request. The
 * constructor lays out an empty grid and presets both dates to today; the button and F8 both lead
 * to show_(), which passes the three inputs to satellites::clientCheckRows. The same grid layout
 * is used for the empty and the filled state, so headings and widths stay put.
 */
#include "masters/client_satellites/CLNTMST_CHECK.h"

#include <QHeaderView>
#include <QMenu>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/client_satellites/client_lists.h"
#include "masters/client_satellites/client_print.h"
#include "ui_CLNTMST_CHECK.h"

namespace {

constexpr int kRows = 10;
constexpr int kCharTwips = 120;  // one character of the grid's width unit

kit::GridSpec gridSpec() {
    kit::GridSpec spec;
    spec.headers = {"Code",      "Branch",    "NSE Brok",  "NSE Stax",  "NSE T.Tax", "BSE Brok",   "BSE Stax",
                    "BSE T.Tax", "F&O Brok",  "F&O Stax",  "F&O T.Tax", "Cap Cont",  "F&O Cont",   "Cap Stamp",
                    "F&O Stamp", "Cap STT",   "F&O STT",   "Dem Charge", "Margin Code", "Intro Date"};
    // One width per heading, in the same order, so both lists must keep the same length (twenty).
    // The code column gets 25 * 120 = 3000 twips, a switch column 5 * 120 = 600; the zeros belong
    // to Branch, Dem Charge and Margin Code.
    const int chars[] = {25, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 10};
    for (int c : chars) spec.widthsTwips << c * kCharTwips;
    spec.minRows = kRows;
    spec.readOnly = true;
    spec.stretchLast = false;
    return spec;
}

}  // namespace

CLNTMST_CHECK::CLNTMST_CHECK(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::CLNTMST_CHECK>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_show"), QStringLiteral("Show"), Qt::Key_F8, [this] { show_(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2}) {
        kit::selectAllOnFocus(box);
        kit::checkDateOnLeave(box);
    }
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { show_(); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    // A heading row two lines high, so the headings of the narrow switch columns wrap, not clip.
    QHeaderView* head = ui_->Grid1->horizontalHeader();
    head->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Two text lines plus 8 pixels: with a line spacing of 16 the heading is 40 pixels high.
    head->setFixedHeight(2 * head->fontMetrics().lineSpacing() + 8);
    kit::guarded(this, [this] {
        const QString today = common::dateText(kit::today());
        ui_->Text1->setText(today);
        ui_->Text2->setText(today);
        ui_->Combo1->addItems(satellites::branchCodes());
        // Adding items to an empty combo box selects the first one; without this reset the window
        // would open with a branch already chosen.
        ui_->Combo1->setCurrentIndex(-1);
        ui_->Combo1->setEditText({});
    });
    ui_->Text1->setFocus();
}

CLNTMST_CHECK::~CLNTMST_CHECK() = default;

void CLNTMST_CHECK::open(QWidget* parent) {
    // open may yield no window, so maximizing depends on the pointer.
    if (QWidget* w = kit::open<CLNTMST_CHECK>(parent, kit::modeless)) w->showMaximized();
}

void CLNTMST_CHECK::show_() {
    // Emptied before the action starts, so that if the query fails, rows of an earlier period
    // don't remain under the new dates.
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    kit::runAction(this, [this] {
        kit::fillGrid(ui_->Grid1, satellites::clientCheckRows(ui_->Text1->text(), ui_->Text2->text(), ui_->Combo1->currentText()),
                      gridSpec());
    });
}
