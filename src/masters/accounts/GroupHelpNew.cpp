/*
 * Edits a user's voucher groups: UserGroupsWindow works on the Voucher heads, and bind() follows
 * setupUi because it needs the form's widgets.
 */
#include "masters/accounts/GroupHelpNew.h"

#include "ui_GroupHelpNew.h"

GroupHelpNew::GroupHelpNew(QWidget* parent, const QString& logonName)
    : UserGroupsWindow(accounts::HeadsTable::Voucher, parent), ui_(std::make_unique<Ui::GroupHelpNew>()) {
    ui_->setupUi(this);
    bind(logonName);
}

GroupHelpNew::~GroupHelpNew() = default;

void GroupHelpNew::open(QWidget* parent, const QString& logonName) {
    GroupHelpNew w(parent, logonName);
    w.exec();
}
