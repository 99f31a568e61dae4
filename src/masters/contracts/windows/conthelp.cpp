#include "masters/contracts/windows/conthelp.h"

#include <QStyle>
#include <stdexcept>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/widgets.h"
#include "ui_conthelp.h"

using namespace contracts;

conthelp::conthelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::conthelp>()) {
    ui_->setupUi(this);
    setModal(true);
    pictureButton(ui_->cmdClose, QStyle::SP_DialogCloseButton);
    ui::typeCapitals(ui_->txtSearch);
    ui::enableEnterMovesNext(this);
    connect(ui_->txtSearch, &QLineEdit::textChanged, this, &conthelp::search);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->DataGrid1, &QTableWidget::activated, this, [this](const QModelIndex& i) { choose(i.row()); });
}

conthelp::~conthelp() = default;

conthelp& conthelp::instance() {
    static conthelp* picker = new conthelp;
    return *picker;
}

std::optional<conthelp::Choice> conthelp::pick(QWidget*, const QDate& expiryFrom, const QString& instrumentType) {
    conthelp& p = instance();
    p.v_expdate = expiryFrom;
    p.V_INS_TYPE = instrumentType;
    p.v_helpfromCN = false;
    return p.run();
}

std::optional<conthelp::Choice> conthelp::pickDailyPrice(QWidget*, const QString& priceDate,
                                                         const QString& instrumentType) {
    conthelp& p = instance();
    p.V_INS_TYPE = instrumentType;
    p.v_helpfromCN = true;
    p.CN_Date = priceDate;
    return p.run();
}

std::optional<conthelp::Choice> conthelp::run() {
    const bool dailyPrice = v_helpfromCN;
    v_cont.clear();
    exec();
    if (v_cont.isEmpty()) return std::nullopt;
    return dailyPrice ? Choice{v_cont, v_opttype, v_stkprice} : Choice{v_cont, {}, 0};
}

void conthelp::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void conthelp::load() {
    clearSearch(ui_->txtSearch);
    settlement::guarded(this, [this] {
        fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
        ui_->Combo1->setCurrentText(common::session().exchange);
    });
    showList(nullptr);
}

void conthelp::search(const QString& text) { showList(&text); }

void conthelp::showList(const QString* searchText) {
    settlement::guarded(this, [&] {
        if (v_helpfromCN) {
            QDate day;
            if (!ui::readDateText(CN_Date, &day)) throw std::invalid_argument("Invalid Date");
            fillPickGrid(ui_->DataGrid1, dailyPriceList(day, V_INS_TYPE, ui_->Combo1->currentText(), searchText),
                         {3500, 700, 700});
        } else {
            fillPickGrid(ui_->DataGrid1, contractList(v_expdate, V_INS_TYPE, ui_->Combo1->currentText(), searchText),
                         {3500});
        }
    });
}

void conthelp::choose(int row) {
    if (row < 0 || row >= ui_->DataGrid1->rowCount()) return;
    v_cont = cell(ui_->DataGrid1, row, 0);
    if (v_helpfromCN) {
        v_opttype = cell(ui_->DataGrid1, row, 1);
        v_stkprice = cell(ui_->DataGrid1, row, 2).toDouble();
    }
    accept();
}

void conthelp::done(int r) {
    v_helpfromCN = false;
    QDialog::done(r);
}
