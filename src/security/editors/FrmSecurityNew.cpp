/*
 * The dialog edits five check-box rights for a user, one grid row per menu item. Choosing an entry
 * in Combo2 loads the rows for the user in Combo1, and Command2_Click reads the whole grid back
 * and saves it. gridUser_ and gridMenuId_ record what the grid was loaded for; saving and
 * reloading go by them and not by the combo boxes. filling_ is raised while code changes cells, so
 * that cellChanged reacts to the user's ticks alone. The popup commands take the current row and
 * apply it to all users, and a successful write is followed by a reload.
 */
#include "security/editors/FrmSecurityNew.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/FrmSecurityPara.h"
#include "security/users/FrmCreateUser.h"
#include "security/users/user_rules.h"
#include "ui_FrmSecurityNew.h"

namespace {

// The order is part of the logic: FullLock to Delete must stay adjacent, because a flag's position
// is its column minus FullLock. Edit, column 5, is therefore flag 3. The headers in gridSpec
// follow the same order.
enum Column { MenuId, MenuName, FullLock, View, Add, Edit, Delete, MenuType, ColumnCount };
const QColor kMainMenuColour(187, 210, 221);
const QString kSaved = QStringLiteral("Security Settings Successfully Saved");

// Widths of the columns in characters of the grid's font, as twips (120 a character).
kit::GridSpec gridSpec() {
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Menu ID"), QStringLiteral("Menu Name"), QStringLiteral("Full Lock"), QStringLiteral("View"),
                    QStringLiteral("ADD"),     QStringLiteral("Edit"),      QStringLiteral("Delete"),    QString()};
    // The name column gets 33 * 120 = 3960 twips. MenuType has no width here; the constructor
    // hides that column.
    spec.widthsTwips = {0, 33 * 120, 5 * 120, 5 * 120, 5 * 120, 5 * 120, 6 * 120};
    // The id, name and type are the row's key: not for typing.
    spec.lockedColumns = {MenuId, MenuName, MenuType};
    spec.stretchLast = false;
    return spec;
}

// Puts a fresh item in the cell, and the table deletes the one it replaces. Without the editable
// flag the box can be ticked but no text typed. setItem raises cellChanged, so filling_ has to be
// set by the caller.
void setFlag(QTableWidget* g, int row, int column, bool ticked) {
    auto* item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    g->setItem(row, column, item);
}

}  // namespace

FrmSecurityNew::FrmSecurityNew(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSecurityNew>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9),
                 [this] { Command2_Click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { reject(); });
    kit::addBarItem(this, QStringLiteral("m_createuser"), QStringLiteral("&Create User"), [this] {
        FrmCreateUser::open(this);
        // Emptying the text also clears a loaded grid through the currentTextChanged handler,
        // before the list is read again with any new user.
        ui_->Combo1->setEditText(QString());
        loadUsers();
    });
    kit::addBarItem(this, QStringLiteral("m_parameters"), QStringLiteral("&Parameters"), [this] { FrmSecurityPara::open(this); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("menu_pop"));
    popup_->addAction(QStringLiteral("Lock this option for All Users"), this, &FrmSecurityNew::LockForAllUsers_Click)
        ->setObjectName(QStringLiteral("mnuLockAll"));
    popup_->addAction(QStringLiteral("Save this Settings for All Users"), this, &FrmSecurityNew::SaveForAllUsers_Click)
        ->setObjectName(QStringLiteral("mnuSaveAll"));

    QTableWidget* g = ui_->Grid1;
    kit::fillGrid(g, {}, gridSpec());
    // Hidden but still filled: gridRow reads the type from this column as part of the row's key.
    g->setColumnHidden(MenuType, true);
    g->horizontalHeader()->setFixedHeight(25);
    g->verticalHeader()->hide();
    g->installEventFilter(this);
    connect(g, &QTableWidget::cellChanged, this, &FrmSecurityNew::cellChanged);
    // The other rights of a row are cleared when the user leaves its Full Lock cell, not at the
    // tick itself. previousRow is -1 when there was no current cell, which applyFullLock ignores.
    connect(g, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int previousColumn) {
        if (previousColumn == FullLock) applyFullLock(previousRow);
    });
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& pos) {
        const QModelIndex at = g->indexAt(pos);
        if (!at.isValid() || at.column() != MenuName) return;
        // The popup's commands work on the current row, so the row under the mouse must become
        // current before the menu opens.
        g->setCurrentCell(at.row(), MenuName);
        showPopup(at.row(), g->viewport()->mapToGlobal(pos));
    });

    ui_->Combo1->lineEdit()->installEventFilter(this);
    ui::typeCapitals(ui_->Combo1->lineEdit());
    // Blanks at the ends and letter case do not count as a change: with rows loaded for "ABC",
    // typing "abc " keeps them, while "ABCD" clears the grid.
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!gridUser_.isEmpty() && t.trimmed().toUpper() != gridUser_.toUpper()) clearGrid();
    });
    // activated fires for the user's choice, even of the entry already selected, so choosing it
    // again reloads the rows. Setting the index from code does not fire it.
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(ui_->Command2, &QPushButton::clicked, this, &FrmSecurityNew::Command2_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Command3, &QPushButton::clicked, this, &FrmSecurityNew::Command3_Click);

    kit::runAction(this, [this] {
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

void FrmSecurityNew::open(QWidget* parent) { kit::open<FrmSecurityNew>(parent, {kit::Host::Modal, true}); }

// Refills the list and keeps the typed text. Clearing the combo box empties its text for a moment,
// which would clear a loaded grid; the constructor and the Create User item both call this when no
// rows are loaded.
void FrmSecurityNew::loadUsers() {
    kit::runAction(this, [this] {
        const QString typed = ui_->Combo1->currentText();
        ui_->Combo1->clear();
        ui_->Combo1->addItems(security::UserIds());
        ui_->Combo1->setCurrentIndex(-1);
        ui_->Combo1->setEditText(typed);
    });
}

// F10 in the grid opens the popup for the current row, whichever column is current. Enter in the
// user box moves to the next field; returning true stops the key there, so it does not also press
// the dialog's default button.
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

// Going through zero rows drops every old item. The one row left has no items at all, which is why
// applyFullLock and gridRow test for null. An empty gridUser_ means that nothing is loaded.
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
    QList<QStringList> texts;
    for (const security::RightsRow& row : rows)
        texts << QStringList{row.menuId, row.menuName, {}, {}, {}, {}, {}, row.menuType};
    kit::fillGrid(g, texts, gridSpec());
    // Keeps one blank row on show when the menu has no rights rows.
    g->setRowCount(std::max<int>(1, texts.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // Column View is 3 and FullLock is 2, so View shows flag 1. The boxes must be set before
        // the colouring below, because setFlag replaces the items and would lose their background.
        for (int c = FullLock; c <= Delete; ++c) setFlag(g, r, c, security::flagAt(rows[r].flags, c - FullLock));
        if (rows[r].menuType == QLatin1String("1"))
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
    // The id is the part before the first dash: "12-Stock" gives "12". An entry without a dash is
    // taken whole.
    const QString menuId = entry.left(entry.indexOf(QLatin1Char('-')) < 0 ? entry.size() : entry.indexOf(QLatin1Char('-')));
    // The grid is emptied first and its user and menu are recorded only after the rows are in, so
    // a load that throws leaves no old rows under the new choice.
    clearGrid();
    kit::runAction(this, [&] {
        fillGrid(security::LoadRights5(user, menuId));
        gridUser_ = user;
        gridMenuId_ = menuId;
    });
}

// Reads the stored rows again for the user and menu the grid was loaded for, whatever Combo2 shows
// now. Ticks not yet saved are replaced by the stored ones.
void FrmSecurityNew::reloadGrid() {
    if (gridUser_.isEmpty()) return;
    const QString user = gridUser_, menuId = gridMenuId_;
    kit::runAction(this, [&] { fillGrid(security::LoadRights5(user, menuId)); });
}

// The reverse of fillGrid: the five boxes go from left to right into the flags text. A cell
// without an item counts as unticked.
security::RightsRow FrmSecurityNew::gridRow(int row) const {
    security::RightsRow r;
    const QTableWidget* g = ui_->Grid1;
    r.menuId = kit::cell(g, row, MenuId);
    r.menuName = kit::cell(g, row, MenuName);
    r.menuType = kit::cell(g, row, MenuType);
    std::vector<bool> ticks;
    for (int c = FullLock; c <= Delete; ++c) ticks.push_back(g->item(row, c) && g->item(row, c)->checkState() == Qt::Checked);
    r.flags = security::flagsText(ticks);
    return r;
}

void FrmSecurityNew::applyFullLock(int row) {
    QTableWidget* g = ui_->Grid1;
    if (row < 0 || row >= g->rowCount() || !g->item(row, FullLock) || g->item(row, FullLock)->checkState() != Qt::Checked)
        return;
    // Without this, unticking a box in row 0 would reach cellChanged and untick that column in all
    // the other rows.
    filling_ = true;
    for (int c = View; c <= Delete; ++c)
        if (g->item(row, c)) g->item(row, c)->setCheckState(Qt::Unchecked);
    filling_ = false;
}

// Both states are passed on: with six rows, ticking View in row 0 ticks it in rows 1 to 5, and
// unticking it there unticks them. Changes in other rows stay in their own cell.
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

// A row whose Full Lock cell is still current has not been through currentCellChanged, so the lock
// is applied here before gridRow reads the boxes.
void FrmSecurityNew::Command2_Click() {
    // Saving leaves the cell in hand.
    if (ui_->Grid1->currentColumn() == FullLock) applyFullLock(ui_->Grid1->currentRow());
    std::vector<security::RightsRow> rows;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) rows.push_back(gridRow(r));
    if (kit::runAction(this, [&] { security::SaveRights5(gridUser_, rows); })) {
        ui::message(this, QStringLiteral("Message"), kSaved, ui::Icon::Information);
        // Shows the rows as they are now stored.
        reloadGrid();
    }
}

void FrmSecurityNew::Command3_Click() {
    if (!ui::askYesNo(this, QString(), QStringLiteral("Are you sure to copy security?"))) return;
    if (kit::runAction(this, [this] {
            security::CopyRights(security::RightsScheme::FiveFlags, ui_->Combo3->currentText(), ui_->Combo4->currentText());
        })) {
        ui::message(this, QString(), QStringLiteral("Security copied successfully."), ui::Icon::None);
        // The target of the copy may be the user whose rows are in the grid.
        reloadGrid();
    }
}

void FrmSecurityNew::LockForAllUsers_Click() {
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to Lock this option for All Users")))
        return;
    // Just the row's id and type are passed on, so its ticks play no part in the lock.
    const security::RightsRow row = gridRow(ui_->Grid1->currentRow());
    if (kit::runAction(this, [&] { security::LockForAllUsers(row.menuId, row.menuType); })) {
        ui::message(this, QStringLiteral("Message"), kSaved, ui::Icon::Information);
        reloadGrid();
    }
}

void FrmSecurityNew::SaveForAllUsers_Click() {
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to save current setting for All Users")))
        return;
    // Takes the boxes of this one row as they stand on screen, including ticks not yet saved for
    // the current user.
    const security::RightsRow row = gridRow(ui_->Grid1->currentRow());
    if (kit::runAction(this, [&] { security::SaveForAllUsers(row.menuId, row.menuType, row.flags); })) {
        ui::message(this, QStringLiteral("Message"), kSaved, ui::Icon::Information);
        reloadGrid();
    }
}
