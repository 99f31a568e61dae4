/*
 * Runs the shared contract picker in one of two modes chosen by v_helpfromCN. The static entry
 * points set the inputs on the single instance and call run; list fills the grid from the matching
 * query, take copies the chosen row into the members, and run packs them into a Choice.
 */
#include "masters/contracts/windows/conthelp.h"

#include <stdexcept>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "masters/contracts/windows/picker_queries.h"
#include "ui_conthelp.h"

using namespace contracts;

conthelp::conthelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::conthelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->txtSearch, ui_->DataGrid1, ui_->cmdClose, {3500, 700, 700});
}

conthelp::~conthelp() = default;

conthelp& conthelp::instance() {
    // Created on first use and never deleted, so no static destructor touches a widget after the
    // application object has gone.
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
    // done() clears v_helpfromCN as the picker closes, so the mode is copied first; read after
    // pickNow, it would drop the option type and strike.
    const bool dailyPrice = v_helpfromCN;
    v_cont.clear();
    if (!pickNow()) return std::nullopt;
    return dailyPrice ? Choice{v_cont, v_opttype, v_stkprice} : Choice{v_cont, {}, 0};
}

void conthelp::prepare() {
    kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
    kit::showCode(ui_->Combo1, common::session().exchange);
}

kit::PickList conthelp::list(const QString* search) {
    if (!v_helpfromCN) return contractList(v_expdate, V_INS_TYPE, ui_->Combo1->currentText(), search);
    QDate day;
    // Unreadable text throws here, so no query runs with an invalid day.
    if (!common::readDateText(CN_Date, &day)) throw std::invalid_argument("Invalid Date");
    return dailyPriceList(day, V_INS_TYPE, ui_->Combo1->currentText(), search);
}

void conthelp::take(int row) {
    v_cont = kit::cell(grid(), row, 0);
    // Only the daily-price list has columns 1 and 2; the other mode lists names alone.
    if (v_helpfromCN) {
        v_opttype = kit::cell(grid(), row, 1);
        v_stkprice = kit::cell(grid(), row, 2).toDouble();
    }
}

void conthelp::done(int r) {
    v_helpfromCN = false;
    kit::PickDialog::done(r);
}
