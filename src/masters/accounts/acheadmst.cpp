/*
 * Sets up the plain account head window on the shared base, which does the work, and adds the
 * hidden item that leads to the capital-market window.
 */
#include "masters/accounts/acheadmst.h"

#include <QAction>

#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/accounts/acheadmst_cap.h"
#include "ui_acheadmst.h"

acheadmst::acheadmst(QWidget* parent) : AccountHeadWindow(accounts::Variant::Plain, parent), ui_(std::make_unique<Ui::acheadmst>()) {
    ui_->setupUi(this);
    // Has to follow setupUi(), since the base finds the controls by name.
    bind();
    // Never made visible: the capital-market variant is reached by nothing else.
    kit::addBarItem(this, QStringLiteral("ac"), QStringLiteral("ac"), [this] { acheadmst_cap::open(this); })->setVisible(false);
}

acheadmst::~acheadmst() = default;

acheadmst* acheadmst::open(QWidget* parent) { return kit::open<acheadmst>(parent, kit::modeless); }
