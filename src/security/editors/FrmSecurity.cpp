/*
 * The dialog edits three rights (edit/delete, view/print, full lock) that one user has on one menu
 * item. Command1_Click fills the user lists and the menu tree, a click on a node reads that row's
 * flags into the boxes, and a click on a box writes the row at once through SECUPDATE. shownUser_
 * and menuName_ tie these steps together: nodeClicked sets them, userChanged empties them, and
 * SECUPDATE writes to the row they name. Copying between users runs apart from them, from its own
 * two lists.
 */
#include "security/editors/FrmSecurity.h"

#include <QCheckBox>
#include <QTreeWidget>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "security/editors/rights_editing.h"
#include "security/lock/FrmSecurityPara.h"
#include "security/users/FrmCreateUser.h"
#include "security/users/user_rules.h"
#include "ui_FrmSecurity.h"

using kit::twips;

namespace {
// Qt::UserRole itself holds the node's key (START, P1, C1), so the stored caption takes the next
// role.
const int kStoredCaption = Qt::UserRole + 1;
}  // namespace

FrmSecurity::FrmSecurity(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSecurity>()) {
    ui_->setupUi(this);
    kit::addBarItem(this, QStringLiteral("mnuParameters"), QStringLiteral("Parameters"), [this] { FrmSecurityPara::open(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &FrmSecurity::Command1_Click);
    // Makes room for the copy frame by shortening the tree to 2055 twips; CmdOk_Click brings the
    // full heights back.
    connect(ui_->CmdSecurityTransfer, &QPushButton::clicked, this, [this] {
        ui_->FraCopy->show();
        setHeights(4335, 2055);
    });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { FrmCreateUser::open(this); });
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->CmdOk, &QPushButton::clicked, this, &FrmSecurity::CmdOk_Click);
    connect(ui_->TrVw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { nodeClicked(node); });
    // clicked fires for the user's own clicks and not for setChecked, so filling the boxes in
    // nodeClicked or clearing them in userChanged writes nothing.
    for (QCheckBox* box : {ui_->ChkEditDel, ui_->ChkViewPrint, ui_->ChkFullLock})
        connect(box, &QCheckBox::clicked, this, [this, box] { flagClicked(box); });
    connect(ui_->CmbUserID, &QComboBox::currentTextChanged, this, &FrmSecurity::userChanged);
    ui_->FraCopy->hide();
    ui_->TrVw->hide();
    ui_->FraPrivilege->hide();
    resize(width(), twips(3255));
}

FrmSecurity::~FrmSecurity() = default;

void FrmSecurity::open(QWidget* parent) { kit::open<FrmSecurity>(parent, {kit::Host::Modal, true}); }

void FrmSecurity::setHeights(int windowTwips, int treeTwips) {
    ui_->TrVw->setFixedHeight(twips(treeTwips));
    resize(width(), twips(windowTwips));
}

void FrmSecurity::Command1_Click() {
    kit::runAction(this, [this] {
        const QStringList users = security::RightsUsers3();
        for (QComboBox* c : {ui_->CmbUserID, ui_->CmbFrom, ui_->CmbTo}) {
            const QString typed = c->currentText();
            c->clear();
            c->addItems(users);
            // Adding items to an empty combo box selects the first one; -1 undoes that, so a
            // refill picks no user by itself.
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(typed);
        }
        ui_->TrVw->clear();
        // Each node shows its caption as the menu does and keeps the stored one, its row's key.
        const auto node = [](auto* parent, const QString& key, const QString& stored) {
            auto* n = new QTreeWidgetItem(parent, {security::shownCaption(stored)});
            n->setData(0, Qt::UserRole, key);
            n->setData(0, kStoredCaption, stored);
            return n;
        };
        QTreeWidgetItem* root = node(ui_->TrVw, QStringLiteral("START"), QStringLiteral("Security System"));
        // Both counters run through the whole tree: with branches of two and three items, P1 holds
        // C1 and C2, and P2 holds C3 to C5.
        int p = 0, c = 0;
        for (const security::MenuBranch& b : security::MenuTree3()) {
            QTreeWidgetItem* main = node(root, QStringLiteral("P%1").arg(++p), b.name);
            for (const QString& item : b.items) node(main, QStringLiteral("C%1").arg(++c), item);
        }
        root->setExpanded(true);
    });
    ui_->TrVw->show();
    ui_->FraPrivilege->show();
    ui_->FraCopy->hide();
    setHeights(6585, 5295);
}

void FrmSecurity::nodeClicked(QTreeWidgetItem* node) {
    const QString user = ui_->CmbUserID->currentText();
    if (user.trimmed().isEmpty()) {
        ui::message(this, QString(), QStringLiteral("Select User"), ui::Icon::None);
        return;
    }
    // The rights are looked up by the stored caption, since shownCaption may give a different text
    // on screen.
    menuName_ = node->data(0, kStoredCaption).toString();
    shownUser_ = user;
    // A read error is shown and leaves the boxes as they were.
    kit::guarded(this, [this, &user] {
        // Positions 0, 1 and 2 are edit/delete, view/print and full lock, the same order in which
        // SECUPDATE passes them to WriteRights3.
        const auto flags = security::ReadRights3(user, menuName_);
        if (!flags) return;
        ui_->ChkEditDel->setChecked(security::flagAt(*flags, 0));
        ui_->ChkViewPrint->setChecked(security::flagAt(*flags, 1));
        ui_->ChkFullLock->setChecked(security::flagAt(*flags, 2));
    });
}

// Clicking the full lock clears the other two boxes whether it was just ticked or unticked.
// Ticking another box while the lock is on takes that tick away again before the write.
void FrmSecurity::flagClicked(QObject* box) {
    // A full lock leaves no other right.
    if (box == ui_->ChkFullLock || ui_->ChkFullLock->isChecked()) {
        ui_->ChkEditDel->setChecked(false);
        ui_->ChkViewPrint->setChecked(false);
    }
    SECUPDATE();
}

// The comparison is exact, so even an added space counts as another user. Typing the earlier name
// again does not bring the flags back; a node must be clicked.
void FrmSecurity::userChanged(const QString& text) {
    if (text == shownUser_) return;
    shownUser_.clear();
    menuName_.clear();
    for (QCheckBox* b : {ui_->ChkEditDel, ui_->ChkViewPrint, ui_->ChkFullLock}) b->setChecked(false);
}

void FrmSecurity::SECUPDATE() {
    if (ui_->CmbUserID->currentText().trimmed().isEmpty()) {
        ui::message(this, QString(), QStringLiteral("Select User"), ui::Icon::None);
        return;
    }
    kit::runAction(this, [this] {
        // An empty shownUser_ means no node has been clicked since the user last changed, so there
        // is no row to write to.
        if (shownUser_.isEmpty()) throw kit::Refusal(QStringLiteral("Validate"), security::kNoRightsRow);
        security::WriteRights3(shownUser_, menuName_, ui_->ChkEditDel->isChecked(), ui_->ChkViewPrint->isChecked(),
                               ui_->ChkFullLock->isChecked());
    });
}

void FrmSecurity::CmdOk_Click() {
    // The frame closes before the question, so answering No hides it too. The hidden lists keep
    // their texts, which the copy reads below.
    ui_->FraCopy->hide();
    setHeights(6585, 5295);
    if (!ui::askYesNo(this, QString(), QStringLiteral("Are you sure to copy security?"))) return;
    if (kit::runAction(this, [this] {
            security::CopyRights(security::RightsScheme::ThreeFlags, ui_->CmbFrom->currentText(), ui_->CmbTo->currentText());
        }))
        ui::message(this, QString(), QStringLiteral("Security coped successfully."), ui::Icon::None);
}
