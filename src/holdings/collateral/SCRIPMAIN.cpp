/*
 * Shows, saves and deletes one scrip master row, keyed by the code in Text1. Leaving that box or
 * picking from the scrip help brings the row in through showscrip. Save and Delete pass the code
 * and boxes to the collateral functions, then report and clear the window only when the action
 * succeeded. Reads and writes of the master run inside kit::guarded or kit::runAction, so a failed
 * save or delete leaves the typed boxes as they are.
 */
#include "holdings/collateral/SCRIPMAIN.h"

#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "holdings/collateral/frmscriphelp.h"
#include "holdings/collateral/scrip_master.h"
#include "holdings/collateral/varimp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_SCRIPMAIN.h"

SCRIPMAIN::SCRIPMAIN(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::SCRIPMAIN>()) {
    ui_->setupUi(this);
    kit::numberBox(ui_->Text6, QStringLiteral("Variance %"), 14, 2, kit::NumberRead::Leading);  // VARIANCE
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuScripHelp"), QStringLiteral("Scrip Help"), QKeySequence(Qt::Key_F4),
                 [this] { ScripHelp(); });
    kit::addBarItem(this, QStringLiteral("mnuVarImport"), QStringLiteral("Var Margin Import"), [this] { varimp::showModal(this); });
    ui::typeCapitals(ui_->Text1);
    kit::enterMovesNext(this);
    kit::pictureButton(ui_->Command1, QStyle::SP_DialogSaveButton);
    kit::pictureButton(ui_->Command2, QStyle::SP_TrashIcon);
    kit::pictureButton(ui_->Command3, QStyle::SP_DialogCloseButton);
    kit::pictureButton(ui_->Command4, QStyle::SP_BrowserReload);
    connect(ui_->cmdHelp, &QPushButton::clicked, this, &SCRIPMAIN::ScripHelp);
    connect(ui_->Command1, &QPushButton::clicked, this, &SCRIPMAIN::Save);
    connect(ui_->Command2, &QPushButton::clicked, this, &SCRIPMAIN::Delete);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Command4, &QPushButton::clicked, this, &SCRIPMAIN::clear);
    kit::escapeClicks(this, ui_->Command3);
    // The row is looked up once, when focus leaves the code box, not at each key.
    kit::onFocusOut(ui_->Text1, [this] { showscrip(); });
    clear();
}

SCRIPMAIN::~SCRIPMAIN() = default;

SCRIPMAIN* SCRIPMAIN::open(QWidget* parent) { return kit::open<SCRIPMAIN>(parent, kit::modeless); }

// Text1 is left out because showscrip calls this for an unknown code, which must stay in its box.
void SCRIPMAIN::ref() {
    for (QLineEdit* e : {ui_->Text2, ui_->Text3, ui_->Text4, ui_->Text5, ui_->Text6}) e->clear();
}

void SCRIPMAIN::clear() {
    ref();
    ui_->Text1->clear();
}

void SCRIPMAIN::showscrip() {
    kit::guarded(this, [this] {
        // No row means a new code: the detail boxes are emptied and the code stays, ready for a
        // scrip to be typed and saved under it.
        const auto s = collateral::readScrip(ui_->Text1->text());
        if (!s) {
            ref();
            return;
        }
        // A null column leaves its box as it is.
        if (!s->name.isEmpty()) ui_->Text2->setText(s->name);
        if (!s->symbol.isEmpty()) ui_->Text3->setText(s->symbol);
        if (!s->series.isEmpty()) ui_->Text4->setText(s->series);
        if (!s->isin.isEmpty()) ui_->Text5->setText(s->isin);
        // Written even when empty, unlike the four texts above.
        ui_->Text6->setText(s->variance);
    });
}

void SCRIPMAIN::Save() {
    collateral::SaveOutcome done = collateral::SaveOutcome::Nothing;
    // The variance is left empty here and read inside runAction, so a failure in reading the
    // number box ends the save like a failed write.
    collateral::Scrip s{ui_->Text1->text(), ui_->Text2->text(), ui_->Text3->text(), ui_->Text4->text(), ui_->Text5->text(), {}};
    const bool saved = kit::runAction(this, [&] {
        s.variance = kit::numberValue(ui_->Text6);
        done = collateral::saveScrip(s);
    });
    // Without a success message the boxes keep what was typed, both after a failure and after a
    // Nothing outcome.
    if (!saved || done == collateral::SaveOutcome::Nothing) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Scrip Successfully Updated"), ui::Icon::Information);
    clear();
}

void SCRIPMAIN::Delete() {
    if (ui_->Text1->text().isEmpty()) return;
    if (!kit::runAction(this, [this] { collateral::deleteScrip(ui_->Text1->text()); })) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Scrip Successfully Deleted"), ui::Icon::Information);
    clear();
}

void SCRIPMAIN::ScripHelp() {
    // The pick is read from the statics of frmscriphelp once the call is over. Setting Text1 from
    // code raises no focus-out, so showscrip has to be called by hand.
    frmscriphelp::pick(this);
    ui_->Text1->setText(frmscriphelp::s_code);
    ui_->Text2->setText(frmscriphelp::Scrip);
    showscrip();
}
