/*
 * Builds the window on SlabMasterWindow with the flag true; setupUi has to create the controls
 * before Command8 can be connected to the copy window.
 */
#include "masters/brokerage/brokslabold.h"

#include "common/window/open.h"
#include "masters/brokerage/BrokCopy.h"
#include "ui_brokslabold.h"

brokslabold::brokslabold(QWidget* parent) : SlabMasterWindow(parent, true), ui_(std::make_unique<Ui::brokslabold>()) {
    ui_->setupUi(this);
    wire();
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { BrokCopy::open(this); });
}

brokslabold::~brokslabold() = default;

brokslabold* brokslabold::open(QWidget* parent) { return kit::open<brokslabold>(parent, kit::modeless); }
