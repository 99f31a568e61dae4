/*
 * Fills a dialog with the registry codes, shows the row of the code that is picked and writes the
 * edited fields back under that code. Loading and saving both run inside kit::runAction, and the
 * bool it returns decides whether success is announced. Both combo boxes start without a
 * selection, so the fields have no row behind them until a code is picked.
 */
#include "exports/transfer/DBMASTER.h"

#include <QMenu>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/transfer/registry.h"
#include "platform/ui/messages.h"
#include "ui_DBMASTER.h"

using namespace transfer;

DBMASTER::DBMASTER(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::DBMASTER>()) {
    ui_->setupUi(this);
    ui_->Combo1->addItems(registryCodes());
    ui_->Combo1->setCurrentIndex(-1);
    ui_->Combo2->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    ui_->Combo2->setCurrentIndex(-1);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_options"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_proceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9), [this] { Command1_Click(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { reject(); });
    // activated is sent for a choice by the user and not for setCurrentIndex, so preparing the box
    // above loads nothing. Picking the same code again reloads its row.
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &DBMASTER::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    for (QLineEdit* e : {ui_->Text1, ui_->Text2, ui_->Text3}) kit::selectAllOnFocus(e);
}

DBMASTER::~DBMASTER() = default;

void DBMASTER::open(QWidget* parent) { kit::open<DBMASTER>(parent, kit::modal); }

void DBMASTER::Combo1_Click() {
    kit::runAction(this, [this] {
        const RegistryRow row = loadRegistryRow(ui_->Combo1->currentText());
        ui_->Text1->setText(row.dbName);
        ui_->Text2->setText(row.linkName);
        ui_->Text3->setText(row.linkWeb);
        // findText returns -1 for a value that is neither Y nor N, which empties the box instead
        // of leaving the flag of the row shown before.
        ui_->Combo2->setCurrentIndex(ui_->Combo2->findText(row.sepDb));
    });
}

void DBMASTER::Command1_Click() {
    const bool saved = kit::runAction(this, [this] {
        // The braces fill the row by position: the separate-database flag goes third, before the
        // web link, unlike the order in which Combo1_Click shows the fields.
        saveRegistryRow(ui_->Combo1->currentText(),
                        {ui_->Text1->text(), ui_->Text2->text(), ui_->Combo2->currentText(), ui_->Text3->text()});
    });
    if (saved) ui::message(this, QStringLiteral("Message"), QStringLiteral("Database Master Updated Successfully"), ui::Icon::Information);
}
