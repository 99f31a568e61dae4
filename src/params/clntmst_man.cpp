/*
 * Shows ten Y/N flags as check boxes and saves them together. The constructor loads the flags and
 * ticks the boxes, shown() turns the boxes back into flags, and Command1_Click saves them against
 * the last known state, from the button, the menu or F9.
 */
#include "params/clntmst_man.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "ui_clntmst_man.h"

namespace {
// The list order is the order of the stored flags: box i shows loaded_ value i and shown() writes
// it back there. Moving one box here would shift its flag to another field.
QList<QCheckBox*> boxesOf(Ui::clntmst_man& ui) {
    return {ui.Check1, ui.Check2, ui.Check3, ui.Check4, ui.Check5, ui.Check6, ui.Check7, ui.Check8, ui.Check9, ui.Check10};
}
}  // namespace

clntmst_man::clntmst_man(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::clntmst_man>()) {
    ui_->setupUi(this);
    ui_->Command1->setAutoDefault(false);
    ui_->Command2->setAutoDefault(false);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Command1_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(), [this] { reject(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &clntmst_man::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    kit::runAction(this, [this] {
        loaded_ = params::LoadMandatoryFields();
        const QList<QCheckBox*> boxes = boxesOf(*ui_);
        // Anything but a capital Y, a missing value included, leaves the box unticked and is read
        // back as N.
        for (int i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(loaded_.value(i) == QLatin1String("Y"));
        loadedOk_ = true;
    });
}

clntmst_man::~clntmst_man() = default;

void clntmst_man::open(QWidget* parent) { kit::open<clntmst_man>(parent, kit::modal); }

params::Values clntmst_man::shown() const {
    params::Values v;
    for (QCheckBox* box : boxesOf(*ui_)) v << (box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    return v;
}

void clntmst_man::Command1_Click() {
    // If the load threw, the boxes never received the stored flags, and saving them would write
    // ticks that mean nothing.
    if (!loadedOk_) return;
    kit::runAction(this, [this] {
        const params::Values now = shown();
        params::SaveMandatoryFields(loaded_, now);
        loaded_ = now;
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Mandatory Fields are Defined Successfully"));
    });
}
