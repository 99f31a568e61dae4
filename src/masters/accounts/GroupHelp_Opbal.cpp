/*
 * Edits the groups open to a user for opening balances, through UserGroupsWindow on the
 * OpeningBalance heads. The constructor sets up the form before bind(), then adds a menu.
 */
#include "masters/accounts/GroupHelp_Opbal.h"

#include <QMenu>

#include "common/window/keys.h"
#include "ui_GroupHelp_Opbal.h"

GroupHelp_Opbal::GroupHelp_Opbal(QWidget* parent, const QString& logonName)
    : UserGroupsWindow(accounts::HeadsTable::OpeningBalance, parent), ui_(std::make_unique<Ui::GroupHelp_Opbal>()) {
    ui_->setupUi(this);
    bind(logonName);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    // Exit rejects the dialog without calling Save(), which ends exec() in open().
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { reject(); });
}

GroupHelp_Opbal::~GroupHelp_Opbal() = default;

void GroupHelp_Opbal::open(QWidget* parent, const QString& logonName) {
    GroupHelp_Opbal w(parent, logonName);
    w.exec();
}
