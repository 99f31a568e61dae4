#include "masters/contracts/windows/ContRateUpd.h"

#include <QAction>
#include <QKeyEvent>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text_helpers.h"
#include "masters/contracts/windows/closing_rates.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "ui_ContRateUpd.h"

using namespace contracts;

namespace {
enum Column { Index, Symbol, Expiry, OptionType, Strike, Rate };
}

ContRateUpd::ContRateUpd(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ContRateUpd>()) {
    ui_->setupUi(this);
    numericColumn(ui_->Grid1, Rate);
    settlement::onFocusIn(ui_->txtDate, [this] { ui_->txtDate->selectAll(); });
    settlement::onFocusOut(ui_->txtDate, [this] { common::CheckDateBox(ui_->txtDate); });
    auto* save = new QAction(this);
    save->setShortcut(QKeySequence(Qt::Key_F9));
    connect(save, &QAction::triggered, this, &ContRateUpd::Save);
    addAction(save);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &ContRateUpd::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &ContRateUpd::Exit);
}

ContRateUpd::~ContRateUpd() = default;

ContRateUpd& ContRateUpd::instance() {
    static ContRateUpd* window = new ContRateUpd;
    return *window;
}

QComboBox* ContRateUpd::Combo1() {
    if (!loaded_) load();
    return ui_->Combo1;
}

void ContRateUpd::setExchange(const QString& exchange) {
    QComboBox* box = Combo1();
    if (box->findText(exchange) < 0) box->addItem(exchange);
    box->setCurrentIndex(box->findText(exchange));
}

void ContRateUpd::load() {
    loaded_ = true;
    QTableWidget* grid = ui_->Grid1;
    grid->setColumnCount(6);
    grid->setHorizontalHeaderLabels({"Index", "Symbol", "Expiry Date", "Option Type", "Strikeprice", "Clos. Rate"});
    grid->setRowCount(10);
    settlement::guarded(this, [this] {
        ui_->txtDate->setText(!tdate.isEmpty() ? tdate : common::GetServerDateText());
        fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
    });
    const QString toolbar = common::session().exchange;
    if (!toolbar.isEmpty()) setExchange(toolbar);
    ShowList();
}

void ContRateUpd::ShowList() {
    if (!loaded_) load();
    settlement::guarded(this, [this] {
        const Listed now{common::ToDbDate(ui_->txtDate->text()), ui_->Combo1->currentText()};
        const QList<MissingRate> rows = contractsWithoutRates(now.date, now.exchange);
        QTableWidget* grid = ui_->Grid1;
        grid->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const MissingRate& m = rows.at(r);
            const QStringList cells{m.index, m.symbol, m.expiry, m.optionType, m.strike, m.rate};
            for (int c = 0; c < cells.size(); ++c) grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
        listed_ = now;
        V_Continue = rows.isEmpty();
    });
}

void ContRateUpd::Save() {
    settlement::guarded(this, [this] {
        const Listed now{common::ToDbDate(ui_->txtDate->text()), ui_->Combo1->currentText()};
        // The rows were listed for a date and exchange: never store them under others.
        if (!listed_ || !(*listed_ == now)) {
            ui::message(this, QStringLiteral("Validate"),
                        QStringLiteral("The Date or Exchange changed since the contracts were listed. "
                                       "The list is shown again for them; type the rates and save."),
                        ui::Icon::Information);
            ShowList();
            return;
        }
        QList<MissingRate> rows;
        const QTableWidget* grid = ui_->Grid1;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << MissingRate{cell(grid, r, Index).trimmed(),      cell(grid, r, Symbol).trimmed(),
                                cell(grid, r, Expiry).trimmed(),     cell(grid, r, OptionType).trimmed(),
                                cell(grid, r, Strike).trimmed(),     cell(grid, r, Rate).trimmed()};
        if (!confirmZeroRates(this, zeroRatedMissing(rows))) return;
        saveMissingRates(now.date, now.exchange, rows);
        ShowList();
        QList<MissingRate> still;
        for (int r = 0; r < grid->rowCount(); ++r)
            still << MissingRate{cell(grid, r, Index), cell(grid, r, Symbol), cell(grid, r, Expiry),
                                 cell(grid, r, OptionType), cell(grid, r, Strike), {}};
        V_Continue = mayContinue(still);
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Price Successfully Saved"),
                    ui::Icon::Information);
        if (V_Continue) accept();
    });
}

void ContRateUpd::Exit() {
    tdate.clear();
    V_Continue = false;
    done(QDialog::Rejected);
}

void ContRateUpd::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Exit();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ContRateUpd::done(int r) {
    loaded_ = false;
    QDialog::done(r);
}
