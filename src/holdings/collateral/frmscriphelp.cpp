/*
 * Lets the operator pick a scrip and hands it back through static fields. pick is the way in: its
 * modal branch runs the dialog and returns the fields as a map, its modeless branch only opens a
 * window. Around the base dialog, prepare resets the window, list fetches the rows for the chosen
 * search column and take copies the picked row into the fields.
 */
#include "holdings/collateral/frmscriphelp.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "common/window/grid.h"
#include "common/window/open.h"
#include "holdings/collateral/scrip_master.h"
#include "ui_frmscriphelp.h"

QString frmscriphelp::s_code, frmscriphelp::Scrip, frmscriphelp::V_ShName, frmscriphelp::V_symbol,
    frmscriphelp::V_Series, frmscriphelp::v_ISIN;

frmscriphelp::frmscriphelp(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::frmscriphelp>()) {
    ui_->setupUi(this);
    bindPicker(ui_->Text1, ui_->grid, ui_->Command1, {2000, 900, 1400, 500, 1500, 1200, 1200, 0});
    ui_->grid->horizontalHeader()->setMinimumHeight(kit::twips(500));
    ui_->grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(ui_->grid, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
    // Changing the search column repeats the search with the text already typed. Qt does not emit
    // clicked for setChecked, so the reset in prepare triggers no search here.
    for (QRadioButton* o : {ui_->Option1, ui_->Option2, ui_->Option3})
        connect(o, &QRadioButton::clicked, this, [this] { search(ui_->Text1->text()); });
}

frmscriphelp::~frmscriphelp() = default;

QVariant frmscriphelp::pick(QWidget* parent, const QVariantMap& inputs) {
    if (inputs.value(QStringLiteral("modeless")).toBool()) {
        kit::openNew<frmscriphelp>(parent, [] {
            auto* w = new frmscriphelp;
            w->setModal(false);
            return w;
        }, kit::modeless);
        return {};
    }
    frmscriphelp p(parent);
    // A row without a code counts as no pick.
    if (!p.pickNow() || s_code.isEmpty()) return {};
    return QVariantMap{{QStringLiteral("s_code"), s_code},     {QStringLiteral("Scrip"), Scrip},
                       {QStringLiteral("V_ShName"), V_ShName}, {QStringLiteral("V_symbol"), V_symbol},
                       {QStringLiteral("V_Series"), V_Series}, {QStringLiteral("v_ISIN"), v_ISIN}};
}

void frmscriphelp::prepare() {
    s_code.clear();
    Scrip.clear();
    ui_->Option1->setChecked(true);
    ui_->Text1->setFocus();
}

kit::PickList frmscriphelp::list(const QString* search) {
    const collateral::ScripSearch by = ui_->Option2->isChecked()   ? collateral::ScripSearch::Isin
                                       : ui_->Option3->isChecked() ? collateral::ScripSearch::Symbol
                                                                   : collateral::ScripSearch::Name;
    return collateral::scripList(search, by);
}

void frmscriphelp::take(int row) {
    // The numbers follow the column order that scripList delivers, so change both together. The
    // symbol goes into both Scrip and V_symbol, of which prepare empties only Scrip.
    V_ShName = kit::cell(grid(), row, 0);
    s_code = kit::cell(grid(), row, 1);
    Scrip = V_symbol = kit::cell(grid(), row, 2);
    V_Series = kit::cell(grid(), row, 3);
    v_ISIN = kit::cell(grid(), row, 4);
}

void frmscriphelp::keyPressEvent(QKeyEvent* e) {
    // The list stays until a pick or Exit.
    if (e->key() == Qt::Key_Escape) return;
    kit::PickDialog::keyPressEvent(e);
}
