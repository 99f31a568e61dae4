/*
 * Shows the bills of one scope in one of two read-only grids: the check rows, or the balance
 * differences when Check1 is ticked. The choice between capital market and F&O decides which
 * inputs are enabled and which columns are hidden. Show validates the inputs, scopeOf turns them
 * into a query scope, and the posting functions return the rows. The scope lives in the controls
 * alone, so showBills must set them before it triggers Show, and a click in the difference grid
 * reads them again.
 */
#include "posting/bills/frmbillpostcheck.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "posting/bills/FRMBILLLOG.h"
#include "posting/bills/bill_post_check.h"
#include "ui_frmbillpostcheck.h"

namespace {

// The positions matter as well as the texts: kFirstFoCharge, kTestColumns and the hidden column 6
// are indexes into this list, counted from 0. A heading inserted in the middle shifts them, and
// the rows from checkRows must follow the same order.
const QStringList kCheckHeaders{QString(), QStringLiteral("Code"), QStringLiteral("Client Name"), QStringLiteral("Branch"),
                                QStringLiteral("Brok"), QStringLiteral("STAX On Brok"), QStringLiteral("STAX %"),
                                QStringLiteral("NSETAX"), QStringLiteral("NSETAX Y/N"), QStringLiteral("STAX On NSETAX"),
                                QStringLiteral("STAX %"), QStringLiteral("STT"), QStringLiteral("STT Y/N"), QStringLiteral("STAMP "),
                                QStringLiteral("STAMP Y/N"), QStringLiteral("STAX ON STAMP"), QStringLiteral("STAX %"),
                                QStringLiteral("Net Amt"), QStringLiteral("Gross Amt"), QStringLiteral("TAX1"),
                                QStringLiteral("TAX2"), QStringLiteral("TAX3"), QStringLiteral("Min Brok"),
                                QStringLiteral("Other STAX"), QStringLiteral("GST")};
// The F&O charges after the net amount; capital-market bills have none of them.
constexpr int kFirstFoCharge = 18;
const QStringList kDiffHeaders{QString(), QStringLiteral("Code"), QStringLiteral("Client Name"), QStringLiteral("Old Bal."),
                               QStringLiteral("New Bal"), QStringLiteral("Diff"), QStringLiteral("Bill Type")};
const QList<int> kTestColumns{6, 10, 16};
constexpr int kRows = 15;
constexpr int kCodeColumn = 1;

kit::GridSpec gridSpec(const QStringList& headers) {
    kit::GridSpec s;
    s.headers = headers;
    s.minRows = kRows;
    s.readOnly = true;
    return s;
}

void boldHeadings(QTableWidget* grid) {
    QFont f = grid->horizontalHeader()->font();
    f.setBold(true);
    grid->horizontalHeader()->setFont(f);
}

}  // namespace

frmbillpostcheck::frmbillpostcheck(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::frmbillpostcheck>()) {
    ui_->setupUi(this);
    // The day box and the settlement's period show a whole date, whatever the font.
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 2 * fontMetrics().averageCharWidth();
    for (QWidget* box : {static_cast<QWidget*>(ui_->Text1), static_cast<QWidget*>(ui_->Label3), static_cast<QWidget*>(ui_->Label4)}) {
        box->setFixedWidth(dateWidth);
        box->setFixedHeight(ui_->Text1->sizeHint().height());
    }
    // The empty fill creates the columns that segmentChanged hides a few lines below, so it has to
    // come first.
    kit::fillGrid(ui_->Grid1, {}, gridSpec(kCheckHeaders));
    kit::fillGrid(ui_->Grid2, {}, gridSpec(kDiffHeaders));
    boldHeadings(ui_->Grid1);
    boldHeadings(ui_->Grid2);
    ui_->Grid2->hide();
    ui_->Option1->setChecked(true);
    // Called directly because the toggled connection is made further down; the enabled inputs and
    // hidden columns must already match the checked option.
    segmentChanged();
    kit::guarded(this, [this] {
        ui_->Combo1->clear();
        ui_->Combo1->addItems(posting::sixCharSettlements(common::session().Con1));
        // Adding items to an empty combo selects the first one. With the selection cleared the
        // user has to choose, as Command1_Click refuses a capital-market request without a
        // settlement.
        ui_->Combo1->setCurrentIndex(-1);
        ui_->Text1->setToday();
    });
    QLineEdit* settno = ui_->Combo1->lineEdit();
    // textEdited is emitted for typing and not for setText, so the handler does not call itself.
    connect(settno, &QLineEdit::textEdited, this, [settno](const QString& t) {
        if (t != t.toUpper()) settno->setText(t.toUpper());
    });
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { settlementLeft(); });
    kit::onFocusOut(settno, [this] { settlementLeft(); });
    connect(ui_->Option1, &QRadioButton::toggled, this, [this] { segmentChanged(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &frmbillpostcheck::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Grid2, &QTableWidget::cellClicked, this, &frmbillpostcheck::codeClicked);
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command2);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
frmbillpostcheck::~frmbillpostcheck() = default;

void frmbillpostcheck::open(QWidget* parent, const QString& exchange, const QDate& billDate) {
    kit::openNew<frmbillpostcheck>(
        parent,
        [&] {
            auto* w = new frmbillpostcheck(nullptr);
            w->showBills(exchange, billDate);
            return w;
        },
        kit::modal);
}

// Show reads its scope from the controls, so all three are set first. Check1 is left as it is and
// still decides which grid appears.
void frmbillpostcheck::showBills(const QString& exchange, const QDate& billDate) {
    ui_->Combo2->setEditText(exchange);
    ui_->Option2->setChecked(true);
    ui_->Text1->setDate(billDate);
    Command1_Click();
}

void frmbillpostcheck::segmentChanged() {
    const bool capital = ui_->Option1->isChecked();
    ui_->Combo1->setEnabled(capital);
    ui_->Text1->setEnabled(!capital);
    hideCapitalColumns(capital);
}

void frmbillpostcheck::hideCapitalColumns(bool capital) {
    ui_->Grid1->setColumnHidden(6, capital);
    for (int c = kFirstFoCharge; c < kCheckHeaders.size(); ++c) ui_->Grid1->setColumnHidden(c, capital);
}

void frmbillpostcheck::settlementLeft() {
    kit::guarded(this, [this] {
        const QStringList period = posting::settlementPeriod(common::session().Con1, ui_->Combo1->currentText().trimmed());
        // value() gives an empty string past the end of a list, so an empty period clears both
        // labels instead of failing.
        ui_->Label3->setText(period.value(0));
        ui_->Label4->setText(period.value(1));
    });
}

void frmbillpostcheck::Command1_Click() {
    kit::runAction(this, [this] {
        const bool capital = ui_->Option1->isChecked();
        if (capital && ui_->Combo1->currentText().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Settlement No. Is Missing"), ui::Icon::Warning);
        if (!capital && ui_->Text1->text().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Date Is Missing"), ui::Icon::Warning);
        const bool diff = ui_->Check1->isChecked();
        // Exactly one grid is visible. The switch precedes the query, so if the query throws, the
        // chosen grid appears with its earlier contents.
        ui_->Grid1->setVisible(!diff);
        ui_->Grid2->setVisible(diff);
        if (diff)
            fillDiffGrid();
        else
            fillGrid();
    });
}

namespace {

// Command1_Click has already refused an empty date box; the check here catches text that is
// present but is not a date. The settlement number is copied for both segments, the bill date for
// F&O alone.
posting::CheckScope scopeOf(const Ui::frmbillpostcheck& ui) {
    posting::CheckScope s;
    s.capital = ui.Option1->isChecked();
    s.exchange = ui.Combo2->currentText().trimmed();
    if (!s.capital) {
        s.billDate = ui.Text1->date();
        if (!s.billDate.isValid())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui.Text1);
    }
    s.settno = ui.Combo1->currentText().trimmed();
    return s;
}

}  // namespace

void frmbillpostcheck::fillGrid() {
    const posting::CheckScope scope = scopeOf(*ui_);
    const QSqlDatabase db = common::session().Con1;
    kit::fillGrid(ui_->Grid1, posting::checkRows(db, scope, posting::checkServiceTaxRate(db, scope.exchange)),
                  gridSpec(kCheckHeaders));
    // item() returns null where a cell has no item, hence the test before the text is compared.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
        for (int c : kTestColumns)
            if (QTableWidgetItem* item = ui_->Grid1->item(r, c); item && item->text() == posting::kTaxFailed) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setForeground(Qt::red);
            }
    hideCapitalColumns(scope.capital);
}

void frmbillpostcheck::fillDiffGrid() {
    const posting::CheckScope scope = scopeOf(*ui_);
    const QList<QStringList> rows = posting::differenceRows(common::session().Con1, scope);
    kit::fillGrid(ui_->Grid2, rows, gridSpec(kDiffHeaders));
    for (int r = 0; r < ui_->Grid2->rowCount(); ++r)
        if (QTableWidgetItem* item = ui_->Grid2->item(r, kCodeColumn)) {
            QFont f = item->font();
            f.setBold(true);
            f.setUnderline(true);
            item->setFont(f);
        }
}

// Clicks outside the code column and on rows without a code do nothing. Segment, settlement, date
// and exchange come from the controls as they stand at the click, not as they were when the grid
// was filled.
void frmbillpostcheck::codeClicked(int row, int column) {
    const QString code = kit::cell(ui_->Grid2, row, kCodeColumn);
    if (column != kCodeColumn || code.isEmpty()) return;
    posting::BillLogScope s;
    s.cashSeg = ui_->Option1->isChecked();
    s.clientcd = code;
    // A capital-market log is looked up by settlement, an F&O log by bill type, date and exchange;
    // the fields of the other segment keep their defaults.
    if (s.cashSeg) {
        s.settno = ui_->Combo1->currentText().trimmed();
    } else {
        s.billtype = kit::cell(ui_->Grid2, row, 0);
        s.bdate = ui_->Text1->date();
        s.exchange = ui_->Combo2->currentText().trimmed();
    }
    FRMBILLLOG::show(this, s);
}
