#include "masters/contracts/windows/FrmInstrumentMaster.h"

#include <QGridLayout>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "common/text_helpers.h"
#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_FrmInstrumentMaster.h"

using namespace contracts;

QPointer<FrmInstrumentMaster> FrmInstrumentMaster::open_;

FrmInstrumentMaster::FrmInstrumentMaster(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmInstrumentMaster>()) {
    ui_->setupUi(this);
    auto* bar = new QMenuBar(this);
    QMenu* option = bar->addMenu(QStringLiteral("Option"));
    QAction* save = option->addAction(QStringLiteral("Save"), this, &FrmInstrumentMaster::Save);
    save->setShortcut(QKeySequence(Qt::Key_F9));
    addAction(save);
    option->addAction(QStringLiteral("Exit"), this, &QDialog::reject);
    layout()->setMenuBar(bar);

    ui::typeCapitals(ui_->txtInstrumentType);
    ui_->txtLotSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    ui::enableEnterMovesNext(this);
    settlement::onFocusIn(ui_->txtInstrumentType, [this] { QTimer::singleShot(0, ui_->txtInstrumentType, &QLineEdit::selectAll); });
    settlement::onFocusIn(ui_->txtLotSize, [this] { QTimer::singleShot(0, ui_->txtLotSize, &QLineEdit::selectAll); });
    settlement::onFocusOut(ui_->txtInstrumentType, [this] { TypeLeft(); });
    settlement::onFocusOut(ui_->txtLotSize, [this] {
        if (!LotSizeLeft()) QTimer::singleShot(0, ui_->txtLotSize, qOverload<>(&QWidget::setFocus));
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &FrmInstrumentMaster::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

FrmInstrumentMaster::~FrmInstrumentMaster() = default;

FrmInstrumentMaster* FrmInstrumentMaster::open(QWidget* parent) { return settlement::openModeless(open_, parent); }

void FrmInstrumentMaster::TypeLeft() {
    if (ui_->txtInstrumentType->text().isEmpty()) return;
    settlement::guarded(this, [this] { ui_->txtLotSize->setText(instrumentLotSize(ui_->txtInstrumentType->text())); });
}

bool FrmInstrumentMaster::LotSizeLeft() {
    bool ok = false;
    const qlonglong lot = ui_->txtLotSize->text().toLongLong(&ok);
    return !ok || lot <= 1000;
}

void FrmInstrumentMaster::Save() {
    if (ui_->txtInstrumentType->text().trimmed().isEmpty()) {
        ui::message(this, QString(), QStringLiteral("Instrument Type is Mandatory."), ui::Icon::None);
        ui_->txtInstrumentType->setFocus();
        return;
    }
    if (ui_->txtLotSize->text().trimmed().isEmpty()) {
        ui::message(this, QString(), QStringLiteral("Lot Size is Mandatory."), ui::Icon::None);
        ui_->txtLotSize->setFocus();
        return;
    }
    settlement::guarded(this, [this] {
        saveInstrument(ui_->txtInstrumentType->text(), ui_->txtLotSize->text());
        ui::message(this, QString(), QStringLiteral("Instrument Updated."), ui::Icon::None);
    });
}
