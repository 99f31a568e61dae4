#include "masters/contracts/windows/inshelp.h"

#include <QStyle>

#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/widgets.h"
#include "ui_inshelp.h"

using namespace contracts;

inshelp::inshelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::inshelp>()) {
    ui_->setupUi(this);
    setModal(true);
    pictureButton(ui_->cmdClose, QStyle::SP_DialogCloseButton);
    ui::typeCapitals(ui_->txtSearch);
    ui::enableEnterMovesNext(this);
    connect(ui_->txtSearch, &QLineEdit::textChanged, this, &inshelp::search);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, &inshelp::cellClicked);
}

inshelp::~inshelp() = default;

inshelp& inshelp::instance() {
    static inshelp* picker = new inshelp;
    return *picker;
}

std::optional<inshelp::Choice> inshelp::pick(QWidget*, const QString& type) {
    inshelp& p = instance();
    p.conttype = type;
    p.V_symbol.clear();
    p.exec();
    if (p.V_symbol.isEmpty()) return std::nullopt;
    return Choice{p.V_symbol, p.v_expdate};
}

void inshelp::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
}

void inshelp::load() {
    clearSearch(ui_->txtSearch);
    settlement::guarded(this, [this] { fillPickGrid(ui_->Grid1, instrumentContractList(conttype, {}), {200}); });
}

void inshelp::search(const QString& text) {
    settlement::guarded(this, [&] { fillPickGrid(ui_->Grid1, instrumentContractList(conttype, text), {200}); });
}

void inshelp::cellClicked(int row, int column) {
    if (column != 0 || row < 0 || row >= ui_->Grid1->rowCount()) return;
    V_symbol = cell(ui_->Grid1, row, 2);
    v_expdate = cell(ui_->Grid1, row, 3);
    accept();
}
