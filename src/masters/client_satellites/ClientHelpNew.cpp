#include "masters/client_satellites/ClientHelpNew.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "masters/client_satellites/account_filters.h"
#include "masters/client_satellites/client_lists.h"
#include "masters/client_satellites/pick_rows.h"
#include "ui_ClientHelpNew.h"

namespace {

// The "Add" column drawn as a button in every row.
class AddButtonDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        QStyleOptionButton b;
        b.rect = option.rect.adjusted(1, 1, -1, -1);
        b.text = QStringLiteral("Add");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
    }
};

// At least this many grid rows; one empty row after the last account when there are as many.
constexpr int kGridRows = 20;

}  // namespace

ClientHelpNew::ClientHelpNew(QWidget* parent) : kit::PickDialog(parent), ui_(std::make_unique<Ui::ClientHelpNew>()) {
    ui_->setupUi(this);
    ui_->Combo1->addItems(satellites::searchOnChoices());
    // Widths in characters of the form: 5.62, 10.75, 24.25, default, default, 18.5, 18.75, 9.
    bindPicker(ui_->Text1, ui_->Grid, ui_->Command1, {675, 1290, 2910, 0, 0, 2220, 2250, 1080});
    ui_->Grid->setItemDelegateForColumn(0, new AddButtonDelegate(ui_->Grid));
    ui_->Grid->installEventFilter(this);
    connect(ui_->Grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0) addRow(row);
    });
    connect(ui_->Combo2, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(ui_->Option1, &QRadioButton::clicked, this, [this] { refresh(); });
    connect(ui_->Option2, &QRadioButton::clicked, this, [this] { refresh(); });
    connect(ui_->Command2, &QPushButton::clicked, ui_->Combo3, &QComboBox::clear);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] {
        if (finish()) accept();
    });
}

ClientHelpNew::~ClientHelpNew() = default;

QVariant ClientHelpNew::pick(QWidget* parent, const QVariantMap&) {
    ClientHelpNew p(parent);
    p.exec();
    return QVariant(p.finished_);
}

void ClientHelpNew::prepare() {
    Client.clear();
    v_name.clear();
    finished_ = false;
    ui_->Combo3->clear();
    satellites::resetAccountFilters(ui_->Combo1, ui_->Combo2, ui_->Option1);
    ui_->Combo2->setFocus();
}

kit::PickList ClientHelpNew::list(const QString* search) {
    const satellites::AccountFilter f = satellites::accountFilterOf(ui_->Combo1, search, ui_->Combo2, ui_->Option1);
    const kit::PickList accounts = satellites::accountList(f);
    ui_->Label4->setText(QString::number(accounts.rows.size()));
    kit::PickList l;
    l.headers = QStringList{QString()} + accounts.headers;
    l.headers[1] = QStringLiteral("A/c Code");
    l.headers[2] = QStringLiteral("A/c Description");
    l.headers[6] = QStringLiteral("DP DETAIL");
    for (const QStringList& r : accounts.rows) l.rows << (QStringList{QString()} + r);
    return satellites::padded(l, kGridRows);
}

void ClientHelpNew::take(int row) {
    Client = kit::cell(grid(), row, 1);
    v_name = kit::cell(grid(), row, 2);
}

void ClientHelpNew::addRow(int row) {
    if (row < 0 || row >= grid()->rowCount()) return;
    ui_->Combo3->addItem(kit::cell(grid(), row, 1));
}

QStringList ClientHelpNew::clientList() const {
    QStringList codes;
    for (int i = 0; i < ui_->Combo3->count(); ++i) codes << ui_->Combo3->itemText(i);
    return codes;
}

bool ClientHelpNew::finish() {
    finished_ = kit::guarded(this, [this] { satellites::handBackChosen(clientList(), common::session().SelectedParties); });
    return finished_;
}

bool ClientHelpNew::eventFilter(QObject* watched, QEvent* event) {
    // Space on a row presses its "Add", as on a focused button.
    if (watched == ui_->Grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        addRow(ui_->Grid->currentRow());
        return true;
    }
    return kit::PickDialog::eventFilter(watched, event);
}
