/*
 * Loads an exchange price file, or removes prices, according to the kind chosen in Combo1. The
 * constructor wires the file picker, the date and the tick box; Proceed reads them, runs one
 * collateral function inside kit::runAction and shows its count and a closing message.
 */
#include "holdings/collateral/SecPriceImp.h"

#include <QStyle>

#include "common/db_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/price_files.h"
#include "platform/ui/messages.h"
#include "ui_SecPriceImp.h"

SecPriceImp::SecPriceImp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::SecPriceImp>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command1, QStyle::SP_DirOpenIcon);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->Text2);
    // The date starts as the server's, not the workstation's, and only the CP kind uses it.
    kit::guarded(this, [this] { ui_->DTP1->setDate(common::GetServerDate()); });
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Open"), {}, QStringLiteral("*.txt | *.csv (*.csv)"));
        // A cancelled dialog gives an empty path, and the path already in the box is kept.
        if (!path.isEmpty()) ui_->Text2->setText(path);
    });
    // The caption says what the count in Text3 stands for, so it follows the tick.
    connect(ui_->Check1, &QCheckBox::clicked, this, [this](bool ticked) {
        ui_->Label4->setText(ticked ? QStringLiteral("Rec. Deleted") : QStringLiteral("Rec. Imported"));
    });
    connect(ui_->Command2, &QPushButton::clicked, this, &SecPriceImp::Proceed);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);
}

SecPriceImp::~SecPriceImp() = default;

SecPriceImp* SecPriceImp::open(QWidget* parent) { return kit::open<SecPriceImp>(parent, kit::modeless); }

void SecPriceImp::Proceed() {
    // Emptied first, so that a failed run does not leave the count of the one before.
    ui_->Text3->clear();
    const QString kind = ui_->Combo1->currentText(), path = ui_->Text2->text().trimmed();
    const bool removeOnly = ui_->Check1->isChecked();
    int count = 0;
    const bool done = kit::runAction(this, [&] {
        // Kinds are matched by the exact text of the combo entry. Whatever matches none of the
        // four goes to removeDuplicatePrices, so an entry reworded in the form must be reworded
        // here too. That last branch leaves count at 0.
        if (kind == QLatin1String("MD File(Cash Mkt)")) count = collateral::mdcashimport(path, removeOnly);
        else if (kind == QLatin1String("PD File(NSE)")) count = collateral::pdimport(path, removeOnly);
        else if (kind == QLatin1String("CM File")) count = collateral::CM_Import(path, removeOnly);
        else if (kind == QLatin1String("CP File")) count = collateral::CPIMPORT(path, ui_->DTP1->date());
        else collateral::removeDuplicatePrices();
    });
    if (!done) return;
    ui_->Text3->setText(QString::number(count));
    // The CP kind never empties the table, whatever the box says.
    const bool removed = removeOnly && kind != QLatin1String("CP File");
    ui::message(this, QStringLiteral("Message"),
                removed ? QStringLiteral("Closing Price for Given Date are Removed") : QStringLiteral("Closing Price Successfully Imported"),
                ui::Icon::Information);
}
