#include "masters/contracts/windows/symbolhelp.h"

#include <QStyle>

#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/widgets.h"
#include "ui_symbolhelp.h"

using namespace contracts;

symbolhelp::symbolhelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::symbolhelp>()) {
    ui_->setupUi(this);
    setModal(true);
    pictureButton(ui_->cmdClose, QStyle::SP_DialogCloseButton);
    ui::typeCapitals(ui_->txtSearch);
    ui::enableEnterMovesNext(this);
    connect(ui_->txtSearch, &QLineEdit::textChanged, this, &symbolhelp::search);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
    connect(ui_->Grid1, &QTableWidget::activated, this, [this](const QModelIndex& i) { choose(i.row()); });
}

symbolhelp::~symbolhelp() = default;

symbolhelp& symbolhelp::instance() {
    static symbolhelp* picker = new symbolhelp;
    return *picker;
}

std::optional<symbolhelp::Choice> symbolhelp::pick(QWidget*, const QString& instrumentType) {
    symbolhelp& p = instance();
    p.v_instype = instrumentType;
    p.V_symbol.clear();
    p.exec();
    if (p.V_symbol.isEmpty()) return std::nullopt;
    return Choice{p.v_instype, p.V_symbol};
}

void symbolhelp::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void symbolhelp::load() {
    clearSearch(ui_->txtSearch);
    settlement::guarded(this, [this] { fillPickGrid(ui_->Grid1, symbolList(v_instype, {})); });
}

void symbolhelp::search(const QString& text) {
    settlement::guarded(this, [&] { fillPickGrid(ui_->Grid1, symbolList(v_instype, text)); });
}

void symbolhelp::choose(int row) {
    if (row < 0 || row >= ui_->Grid1->rowCount()) return;
    v_instype = cell(ui_->Grid1, row, 0);
    V_symbol = cell(ui_->Grid1, row, 1);
    accept();
}
