#include "masters/contracts/windows/rateentry.h"

#include <QStyle>

#include "common/db_helpers.h"
#include "common/text_helpers.h"
#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_rateentry.h"

using namespace contracts;

namespace {
enum Column { Symbol, Expiry, Rate, Type, Strike };
const int kEmptyRows = 13;
}  // namespace

QPointer<rateentry> rateentry::open_;

rateentry::rateentry(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::rateentry>()) {
    ui_->setupUi(this);
    pictureButton(ui_->cmdSymbolHelp, QStyle::SP_FileDialogContentsView);
    QTableWidget* grid = ui_->Grid1;
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels({"Symbol", "Expirydate", "ClosPrice", "Type", "Stk.Price"});
    grid->setRowCount(kEmptyRows);
    lockColumns(grid, {Symbol, Expiry, Type, Strike});
    numericColumn(grid, Rate);
    settlement::onFocusIn(grid, [grid] {
        if (grid->rowCount() > 0) grid->setCurrentCell(0, Rate);
    });
    ui_->txtDate->setText(ui::dateText(QDate::currentDate()));
    settlement::onFocusOut(ui_->txtDate, [this] { common::CheckDateBox(ui_->txtDate); });
    ui::typeCapitals(ui_->txtSymbol);
    connect(ui_->txtSymbol, &QLineEdit::textChanged, this, &rateentry::Show);
    connect(ui_->cmdShow, &QPushButton::clicked, this, &rateentry::Show);
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &rateentry::Update);
    connect(ui_->cmdSymbolHelp, &QPushButton::clicked, this, &rateentry::SymbolHelp);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    settlement::guarded(this, [this] {
        ui_->cboIndex->addItems(instrumentTypes());
        ui_->cboIndex->setCurrentIndex(-1);
        fillExchanges(ui_->cboExchange, QStringLiteral("SLB"));
        ui_->cboExchange->setCurrentText(QStringLiteral("SLB"));
    });
}

rateentry::~rateentry() = default;

rateentry* rateentry::open(QWidget* parent) { return settlement::openModeless(open_, parent); }

std::optional<RateFilter> rateentry::currentFilter() {
    if (ui_->cboIndex->currentIndex() < 0) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Index is Missing!"), ui::Icon::Information);
        return std::nullopt;
    }
    return RateFilter{common::ToDbDate(ui_->txtDate->text()), ui_->cboIndex->currentText(),
                      ui_->cboExchange->currentText(), ui_->txtSymbol->text().trimmed()};
}

void rateentry::Show() {
    settlement::guarded(this, [this] {
        const std::optional<RateFilter> f = currentFilter();
        if (!f) return;
        ui_->Grid1->setRowCount(0);
        shown_.reset();
        showRows(showRates(*f, ui_->chkRemove->isChecked()));
        shown_ = f;
        ui_->chkRemove->setChecked(false);
    });
}

void rateentry::showRows(const QList<RateRow>& rows) {
    QTableWidget* grid = ui_->Grid1;
    grid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const RateRow& row = rows.at(r);
        grid->setItem(r, Symbol, new QTableWidgetItem(row.symbol));
        auto* expiry = new QTableWidgetItem(expiryDisplay(row.expiry));
        expiry->setData(Qt::UserRole, row.expiry);
        grid->setItem(r, Expiry, expiry);
        grid->setItem(r, Rate, new QTableWidgetItem(row.rate));
        grid->setItem(r, Type, new QTableWidgetItem(row.optionType));
        grid->setItem(r, Strike, new QTableWidgetItem(row.strike));
    }
    lockColumns(grid, {Symbol, Expiry, Type, Strike});
}

QList<RateRow> rateentry::gridRows() const {
    QList<RateRow> rows;
    const QTableWidget* grid = ui_->Grid1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* expiry = grid->item(r, Expiry);
        rows << RateRow{cell(grid, r, Symbol), expiry ? expiry->data(Qt::UserRole).toDate() : QDate(),
                        cell(grid, r, Rate).trimmed(), cell(grid, r, Type), cell(grid, r, Strike)};
    }
    return rows;
}

void rateentry::Update() {
    settlement::guarded(this, [this] {
        const std::optional<RateFilter> f = currentFilter();
        if (!f) return;
        // The grid belongs to the filter of the last Show: another filter would get its rows.
        if (!shown_ || !(*shown_ == *f)) {
            ui::message(this, QStringLiteral("Validate"),
                        QStringLiteral("The Trade Date, Index, Symbol or Exchange changed since the rates were shown. "
                                       "Show the rates again before Update."),
                        ui::Icon::Information);
            return;
        }
        const QList<RateRow> rows = gridRows();
        if (!confirmZeroRates(this, zeroRatedFutures(f->index, rows))) return;
        updateRates(*f, rows);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Rates Successfully Updated!"),
                    ui::Icon::Information);
    });
}

void rateentry::SymbolHelp() {
    symbolhelp& picker = symbolhelp::instance();
    picker.exec();
    ui_->txtSymbol->setText(picker.V_symbol);
}
