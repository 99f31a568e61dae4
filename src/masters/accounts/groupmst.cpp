#include "masters/accounts/groupmst.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/accounts/account_groups.h"
#include "masters/accounts/group_tree.h"
#include "platform/ui/messages.h"
#include "ui_groupmst.h"

using accounts::NodeKind;

groupmst::groupmst(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::groupmst>()) {
    ui_->setupUi(this);
    ui_->Option1->setChecked(true);
    connect(ui_->Option1, &QRadioButton::toggled, this,
            [this](bool sub) { ui_->Label1->setText(sub ? QStringLiteral("Sub Group Name") : QStringLiteral("Main Group Name")); });
    const auto chosen = [this](QTreeWidgetItem* item) {
        if (!item) return;
        ui_->Text1->setText(item->text(0));
        const NodeKind kind = accounts::nodeKind(item);
        if (kind != NodeKind::Root) ui_->Label2->setText(kind == NodeKind::Main ? QStringLiteral("Main Group") : QStringLiteral("Sub Group"));
    };
    connect(ui_->TreeView1, &QTreeWidget::currentItemChanged, this, chosen);
    connect(ui_->TreeView1, &QTreeWidget::itemClicked, this, chosen);
    connect(ui_->Command1, &QPushButton::clicked, this, &groupmst::addsub);
    connect(ui_->Command2, &QPushButton::clicked, this, &groupmst::delgroup);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);
    kit::enterMovesNext(this);
    showgroup();
}

groupmst::~groupmst() = default;

groupmst* groupmst::open(QWidget* parent) { return kit::open<groupmst>(parent, kit::modeless); }

void groupmst::openModal(QWidget* parent) { kit::open<groupmst>(parent, kit::modal); }

void groupmst::showgroup() {
    kit::guarded(this, [this] { accounts::showgroup(ui_->TreeView1, true, false); });
}

void groupmst::addsub() {
    const bool sub = ui_->Option1->isChecked();
    const QString selected = ui_->Text1->text(), name = ui_->Text2->text();
    if (name.isEmpty() || (sub && selected.isEmpty())) return;
    if (sub && ui_->Label2->text() == QLatin1String("Sub Group")) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Can't Add Sub Group Of a Sub Group"), ui::Icon::Warning);
        return;
    }
    // A refused name stays in the box to be corrected.
    if (!kit::runAction(this, [&] {
            if (sub)
                accounts::addSubGroup(selected, name);
            else
                accounts::addMainGroup(name);
        }))
        return;
    showgroup();
    ui_->Text1->clear();
    ui_->Text2->clear();
}

void groupmst::delgroup() { accounts::deleteSelectedGroup(this, ui_->Text1, ui_->TreeView1, true, false); }
