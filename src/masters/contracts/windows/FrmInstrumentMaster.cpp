/*
 * Edits the lot size of one instrument type at a time. Leaving the type box fetches the stored lot
 * size, leaving the lot size box checks its upper limit, and Save checks that both boxes are
 * filled before it hands them to saveInstrument. Menu, keys and buttons lead to the same two
 * actions, save and exit.
 */
#include "masters/contracts/windows/FrmInstrumentMaster.h"

#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "common/text/number_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "masters/contracts/windows/contract_masters.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_FrmInstrumentMaster.h"

using namespace contracts;

FrmInstrumentMaster::FrmInstrumentMaster(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FrmInstrumentMaster>()) {
    ui_->setupUi(this);
    // Shared by the menu item and the button, so both close the window the same way.
    const auto exit = [this] { kit::closeWindow(this); };
    QMenu* option = kit::addMenu(this, QStringLiteral("mnuOption"), QStringLiteral("Option"));
    kit::addItem(this, option, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9),
                 [this] { Save(); });
    kit::addItem(this, option, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, exit);

    ui::typeCapitals(ui_->txtInstrumentType);
    // Digits only: a sign or a decimal point cannot be typed.
    ui_->txtLotSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    kit::numberBox(ui_->txtLotSize, QStringLiteral("Lot Size"), 8, 0);  // INSTRUMENTS.LOTSIZE
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtInstrumentType);
    kit::selectAllOnFocus(ui_->txtLotSize);
    kit::onFocusOut(ui_->txtInstrumentType, [this] { TypeLeft(); });
    kit::onFocusOut(ui_->txtLotSize, [this] {
        // The focus is still moving while this handler runs, so the return to the box waits until
        // control is back in the event loop. qOverload picks the setFocus that takes no reason.
        if (!LotSizeLeft()) QTimer::singleShot(0, ui_->txtLotSize, qOverload<>(&QWidget::setFocus));
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &FrmInstrumentMaster::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, exit);
    kit::escapeClicks(this, ui_->cmdExit);
}

FrmInstrumentMaster::~FrmInstrumentMaster() = default;

FrmInstrumentMaster* FrmInstrumentMaster::open(QWidget* parent) {
    return kit::open<FrmInstrumentMaster>(parent, kit::modeless);
}

// An empty type leaves the lot size as it stands. Otherwise the looked-up value overwrites what
// was typed there, so the type has to be entered first.
void FrmInstrumentMaster::TypeLeft() {
    if (ui_->txtInstrumentType->text().isEmpty()) return;
    kit::guarded(this, [this] { kit::showNumber(ui_->txtLotSize, instrumentLotSize(ui_->txtInstrumentType->text())); });
}

// 1000 passes and 1001 does not. The method only reports; the focus handler in the constructor
// acts on the answer.
bool FrmInstrumentMaster::LotSizeLeft() { return common::leadingWholeNumber(ui_->txtLotSize->text()) <= 1000; }

void FrmInstrumentMaster::Save() {
    // A plain box with the program's title.
    const auto mandatory = [](const QString& text, QWidget* box) { return kit::Refusal({}, text, ui::Icon::None, box); };
    // A refusal thrown in here skips saveInstrument, and saved then keeps the closing message from
    // showing. The type is checked first, so with both boxes empty only the type is reported.
    const bool saved = kit::runAction(this, [&] {
        if (ui_->txtInstrumentType->text().trimmed().isEmpty())
            throw mandatory(QStringLiteral("Instrument Type is Mandatory."), ui_->txtInstrumentType);
        if (ui_->txtLotSize->text().trimmed().isEmpty())
            throw mandatory(QStringLiteral("Lot Size is Mandatory."), ui_->txtLotSize);
        saveInstrument(ui_->txtInstrumentType->text(), kit::numberValue(ui_->txtLotSize));
    });
    if (saved) ui::message(this, QString(), QStringLiteral("Instrument Updated."), ui::Icon::None);
}
