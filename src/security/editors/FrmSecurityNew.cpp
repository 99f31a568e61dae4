#include "security/editors/FrmSecurityNew.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

#include "platform/ui/messages.h"
#include "security/lock/FrmSecurityPara.h"
#include "security/users/FrmCreateUser.h"
#include "security/users/user_rules.h"
#include "security/users/window_support.h"
#include "ui_FrmSecurityNew.h"

namespace {

enum Column { MenuId, MenuName, FullLock, View, Add, Edit, Delete, MenuType, ColumnCount };
const QColor kMainMenuColour(187, 210, 221);
const QString kSaved = QStringLiteral("Security Settings Successfully Saved");

QTableWidgetItem* textCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // The id and type are the row's key: not for typing.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem* flagCell(bool ticked) {
    auto* item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

FrmSecurityNew::FrmSecurityNew(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSecurityNew>()) {
    ui_->setupUi(this);
    QMenu* options = security::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    security::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9),
                      [this] { Command2_Click(); });
    security::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { reject(); });
    security::addBarItem(this, QStringLiteral("m_createuser"), QStringLiteral("&Create User"), [this] {
        FrmCreateUser::open(this);
        ui_->Combo1->setEditText(QString());
        loadUsers();
    });
    security::addBarItem(this, QStringLiteral("m_parameters"), QStringLiteral("&Parameters"), [this] {
        FrmSecurityPara w(this);
        w.exec();
    });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("menu_pop"));
    popup_->addAction(QStringLiteral("Lock this option for All Users"), this, &FrmSecurityNew::LockForAllUsers_Click)
        ->setObjectName(QStringLiteral("mnuLockAll"));
    popup_->addAction(QStringLiteral("Save this Settings for All Users"), this, &FrmSecurityNew::SaveForAllUsers_Click)
        ->setObjectName(QStringLiteral("mnuSaveAll"));

    QTableWidget* g = ui_->Grid1;
    g->setColumnCount(ColumnCount);
    g->setHorizontalHeaderLabels({QStringLiteral("Menu ID"), QStringLiteral("Menu Name"), QStringLiteral("Full Lock"),
                                  QStringLiteral("View"), QStringLiteral("ADD"), QStringLiteral("Edit"),
                                  QStringLiteral("Delete"), QString()});
    g->setColumnHidden(MenuType, true);
    const int ch = fontMetrics().averageCharWidth();
    const int widths[] = {0, 33, 5, 5, 5, 5, 6};
    for (int c = MenuName; c <= Delete; ++c) g->setColumnWidth(c, widths[c] * ch + 8);
    g->horizontalHeader()->setFixedHeight(25);
    g->verticalHeader()->hide();
    g->installEventFilter(this);
    connect(g, &QTableWidget::cellChanged, this, &FrmSecurityNew::cellChanged);
    connect(g, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int previousColumn) {
        if (previousColumn == FullLock) applyFullLock(previousRow);
    });
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& pos) {
        const QModelIndex at = g->indexAt(pos);
        if (!at.isValid() || at.column() != MenuName) return;
        g->setCurrentCell(at.row(), MenuName);
        showPopup(at.row(), g->viewport()->mapToGlobal(pos));
    });

    ui_->Combo1->lineEdit()->installEventFilter(this);
    connect(ui_->Combo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        QLineEdit* e = ui_->Combo1->lineEdit();
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!gridUser_.isEmpty() && t.trimmed().toUpper() != gridUser_.toUpper()) clearGrid();
    });
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(ui_->Command2, &QPushButton::clicked, this, &FrmSecurityNew::Command2_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Command3, &QPushButton::clicked, this, &FrmSecurityNew::Command3_Click);

    security::runAction(this, [this] {
        loadUsers();
        for (QComboBox* c : {ui_->Combo3, ui_->Combo4}) {
            c->addItems(security::UserIds());
            c->setCurrentIndex(-1);
        }
        ui_->Combo2->addItems(security::MainMenus5());
        ui_->Combo2->setCurrentIndex(-1);
    });
    clearGrid();
}

FrmSecurityNew::~FrmSecurityNew() = default;

void FrmSecurityNew::open(QWidget* parent) {
    if (!security::isAdministrator()) {
        ui::message(parent, QStringLiteral("Validate"), security::kAdministratorOnly, ui::Icon::Information);
        return;
    }
    FrmSecurityNew w(parent);
    w.exec();
}

void FrmSecurityNew::loadUsers() {
    security::runAction(this, [this] {
        const QString typed = ui_->Combo1->currentText();
        ui_->Combo1->clear();
        ui_->Combo1->addItems(security::UserIds());
        ui_->Combo1->setCurrentIndex(-1);
        ui_->Combo1->setEditText(typed);
    });
}

bool FrmSecurityNew::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == ui_->Grid1 && key == Qt::Key_F10) {
            const int row = ui_->Grid1->currentRow();
            if (row >= 0) {
                const QRect r = ui_->Grid1->visualItemRect(ui_->Grid1->item(row, MenuName));
                showPopup(row, ui_->Grid1->viewport()->mapToGlobal(r.center()));
            }
            return true;
        }
        if (watched == ui_->Combo1->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void FrmSecurityNew::showPopup(int row, const QPoint& globalPos) {
    if (row < 0) return;
    popup_->exec(globalPos);
}

void FrmSecurityNew::clearGrid() {
    filling_ = true;
    ui_->Grid1->setRowCount(0);
    ui_->Grid1->setRowCount(1);
    filling_ = false;
    gridUser_.clear();
    gridMenuId_.clear();
}

void FrmSecurityNew::fillGrid(const std::vector<security::RightsRow>& rows) {
    filling_ = true;
    QTableWidget* g = ui_->Grid1;
    g->setRowCount(0);
    g->setRowCount(rows.empty() ? 1 : int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const security::RightsRow& row = rows[r];
        g->setItem(r, MenuId, textCell(row.menuId));
        g->setItem(r, MenuName, textCell(row.menuName));
        for (int c = FullLock; c <= Delete; ++c) g->setItem(r, c, flagCell(security::flagAt(row.flags, c - FullLock)));
        g->setItem(r, MenuType, textCell(row.menuType));
        if (row.menuType == QLatin1String("1"))
            for (int c = 0; c < ColumnCount; ++c) g->item(r, c)->setBackground(kMainMenuColour);
    }
    filling_ = false;
}

void FrmSecurityNew::Combo2_Click() {
    const QString user = ui_->Combo1->currentText().trimmed();
    if (user.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("User ID is Mandatory !"), ui::Icon::Information);
        ui_->Combo1->setFocus();
        return;
    }
    const QString entry = ui_->Combo2->currentText();
    const QString menuId = entry.left(entry.indexOf(QLatin1Char('-')) < 0 ? entry.size() : entry.indexOf(QLatin1Char('-')));
    clearGrid();
    security::runAction(this, [&] {
        fillGrid(security::LoadRights5(user, menuId));
        gridUser_ = user;
        gridMenuId_ = menuId;
    });
}

void FrmSecurityNew::reloadGrid() {
    if (gridUser_.isEmpty()) return;
    const QString user = gridUser_, menuId = gridMenuId_;
    security::runAction(this, [&] { fillGrid(security::LoadRights5(user, menuId)); });
}

security::RightsRow FrmSecurityNew::gridRow(int row) const {
    security::RightsRow r;
    const QTableWidget* g = ui_->Grid1;
    auto text = [&](int c) { return g->item(row, c) ? g->item(row, c)->text() : QString(); };
    r.menuId = text(MenuId);
    r.menuName = text(MenuName);
    r.menuType = text(MenuType);
    std::vector<bool> ticks;
    for (int c = FullLock; c <= Delete; ++c) ticks.push_back(g->item(row, c) && g->item(row, c)->checkState() == Qt::Checked);
    r.flags = security::flagsText(ticks);
    return r;
}

void FrmSecurityNew::applyFullLock(int row) {
    QTableWidget* g = ui_->Grid1;
    if (row < 0 || row >= g->rowCount() || !g->item(row, FullLock) || g->item(row, FullLock)->checkState() != Qt::Checked)
        return;
    filling_ = true;
    for (int c = View; c <= Delete; ++c)
        if (g->item(row, c)) g->item(row, c)->setCheckState(Qt::Unchecked);
    filling_ = false;
}

void FrmSecurityNew::cellChanged(int row, int column) {
    // A box changed in the first row sets the whole column.
    if (filling_ || row != 0 || column < FullLock || column > Delete) return;
    QTableWidget* g = ui_->Grid1;
    const Qt::CheckState state = g->item(0, column)->checkState();
    filling_ = true;
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->item(r, column)) g->item(r, column)->setCheckState(state);
    filling_ = false;
}

void FrmSecurityNew::Command2_Click() {
    // Saving leaves the cell in hand.
    if (ui_->Grid1->currentColumn() == FullLock) applyFullLock(ui_->Grid1->currentRow());
    std::vector<security::RightsRow> rows;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) rows.push_back(gridRow(r));
    if (security::runAction(this, [&] { security::SaveRights5(gridUser_, rows); })) {
        ui::message(this, QStringLiteral("Message"), kSaved, ui::Icon::Information);
        reloadGrid();
    }
}

void FrmSecurityNew::Command3_Click() {
    if (!ui::askYesNo(this, QString(), QStringLiteral("Are you sure to copy security?"))) return;
    if (security::runAction(this, [this] {
            security::CopyRights(security::RightsScheme::FiveFlags, ui_->Combo3->currentText(), ui_->Combo4->currentText());
        })) {
        ui::message(this, QString(), QStringLiteral("Security copied successfully."), ui::Icon::None);
        reloadGrid();
    }
}

void FrmSecurityNew::LockForAllUsers_Click() {
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to Lock this option for All Users")))
        return;
    const security::RightsRow row = gridRow(ui_->Grid1->currentRow());
    if (security::runAction(this, [&] { security::LockForAllUsers(row.menuId, row.menuType); })) {
        ui::message(this, QStringLiteral("Message"), kSaved, ui::Icon::Information);
        reloadGrid();
    }
}

void FrmSecurityNew::SaveForAllUsers_Click() {
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to save current setting for All Users")))
        return;
    const security::RightsRow row = gridRow(ui_->Grid1->currentRow());
    if (security::runAction(this, [&] { security::SaveForAllUsers(row.menuId, row.menuType, row.flags); })) {
        ui::message(this, QStringLiteral("Message"), kSaved, ui::Icon::Information);
        reloadGrid();
    }
}
