#include "masters/contracts/windows/rateentryEXP.h"

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text_helpers.h"
#include "masters/contracts/rules/contract_rules.h"
#include "masters/contracts/windows/closing_rates.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_rateentryEXP.h"

using namespace contracts;

QPointer<rateentryEXP> rateentryEXP::open_;

rateentryEXP::rateentryEXP(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::rateentryEXP>()) {
    ui_->setupUi(this);
    QTableWidget* grid = ui_->Grid1;
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({"Symbol", "Rate"});
    grid->setRowCount(11);
    lockColumns(grid, {0});
    numericColumn(grid, 1);
    settlement::onFocusIn(grid, [grid] {
        if (grid->rowCount() > 0) grid->setCurrentCell(0, 1);
    });
    ui_->txtDate->setText(ui::dateText(QDate::currentDate()));
    settlement::onFocusOut(ui_->txtDate, [this] { common::CheckDateBox(ui_->txtDate); });
    connect(ui_->cmdShow, &QPushButton::clicked, this, &rateentryEXP::Show);
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &rateentryEXP::Update);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    settlement::guarded(this, [this] {
        fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        ui_->cboExchange->setCurrentText(common::session().exchange);
    });
}

rateentryEXP::~rateentryEXP() = default;

rateentryEXP* rateentryEXP::open(QWidget* parent) { return settlement::openModeless(open_, parent); }

std::optional<rateentryEXP::Shown> rateentryEXP::current() {
    if (ui_->txtDate->text().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Enter Trade Date!"), ui::Icon::Information);
        return std::nullopt;
    }
    return Shown{common::ToDbDate(ui_->txtDate->text()), exchangeLetter(ui_->cboExchange->currentText())};
}

void rateentryEXP::Show() {
    settlement::guarded(this, [this] {
        const std::optional<Shown> s = current();
        if (!s) return;
        shown_.reset();
        const QList<SymbolRate> rows = showSymbolRates(s->date, ui_->cboExchange->currentText(), ui_->chkRemove->isChecked());
        QTableWidget* grid = ui_->Grid1;
        grid->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(rows.at(r).symbol));
            grid->setItem(r, 1, new QTableWidgetItem(rows.at(r).rate));
        }
        lockColumns(grid, {0});
        shown_ = s;
        ui_->chkRemove->setChecked(false);
    });
}

void rateentryEXP::Update() {
    settlement::guarded(this, [this] {
        const std::optional<Shown> s = current();
        if (!s) return;
        if (!shown_ || !(*shown_ == *s)) {
            ui::message(this, QStringLiteral("Validate"),
                        QStringLiteral("The Expiry Date or Exchange changed since the rates were shown. "
                                       "Show the rates again before Update."),
                        ui::Icon::Information);
            return;
        }
        QList<SymbolRate> rows;
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
            rows << SymbolRate{cell(ui_->Grid1, r, 0), cell(ui_->Grid1, r, 1).trimmed()};
        if (!confirmZeroRates(this, zeroRatedSymbols(rows))) return;
        updateSymbolRates(s->date, ui_->cboExchange->currentText(), rows);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Rates Successfully Updated!"),
                    ui::Icon::Information);
    });
}
