#include "masters/accounts/grouphelp.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "masters/accounts/account_groups.h"
#include "masters/accounts/group_tree.h"
#include "platform/ui/messages.h"
#include "ui_grouphelp.h"

grouphelp::grouphelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::grouphelp>()) {
    ui_->setupUi(this);
    setModal(true);
    const auto chosen = [this](QTreeWidgetItem* item) {
        if (!item) return;
        ui_->Text1->setText(item->text(0));
        mainChosen_ = accounts::nodeKind(item) == accounts::NodeKind::Main;
    };
    connect(ui_->TreeView1, &QTreeWidget::currentItemChanged, this, chosen);
    connect(ui_->TreeView1, &QTreeWidget::itemClicked, this, chosen);
    // Enter on a node selects it.
    connect(ui_->TreeView1, &QTreeWidget::itemActivated, this, [this] { Select(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &grouphelp::Select);
    connect(ui_->Command2, &QPushButton::clicked, this, &grouphelp::delgroup);
    connect(ui_->Command3, &QPushButton::clicked, this, &QDialog::reject);
    showgroup();
}

grouphelp::~grouphelp() = default;

std::optional<QVariantMap> grouphelp::pick(QWidget* parent, const QVariantMap&) {
    grouphelp w(parent);
    if (w.exec() != QDialog::Accepted || w.GroupCd.isEmpty()) return std::nullopt;
    return QVariantMap{{QStringLiteral("GroupCd"), w.GroupCd}};
}

void grouphelp::showgroup() {
    kit::guarded(this, [this] { accounts::showgroup(ui_->TreeView1, false, true); });
    ui_->TreeView1->setFocus();
}

void grouphelp::Select() {
    if (mainChosen_) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Main Group Can't Be Selected"), ui::Icon::Information);
        return;
    }
    GroupCd = ui_->Text1->text();
    accept();
}

void grouphelp::delgroup() {
    accounts::deleteSelectedGroup(this, ui_->Text1, ui_->TreeView1, false, true);
    mainChosen_ = false;
}
