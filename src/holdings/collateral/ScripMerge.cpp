/*
 * Takes a From and a To scrip code, checks them and has collateral::mergeScrips fold the first
 * into the second. Each code box has a name box beside it, filled by checkCode on leaving the code
 * or by help after a pick. Proceed repeats the checks on its own, asks for a confirmation that
 * quotes the names, and hands the merge a callback whose answer decides how the transaction ends.
 */
#include "holdings/collateral/ScripMerge.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/field_check.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/frmscriphelp.h"
#include "holdings/collateral/scrip_merge.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_ScripMerge.h"

namespace {
const QString kValidate = QStringLiteral("Validate");
}

ScripMerge::ScripMerge(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ScripMerge>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuProceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9), [this] { Proceed(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    for (QLineEdit* e : {ui_->Text1, ui_->Text3}) ui::typeCapitals(e);
    kit::enterMovesNext(this);
    kit::pictureButton(ui_->cmdFrom, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->cmdTo, QStyle::SP_FileDialogContentsView);
    connect(ui_->cmdFrom, &QPushButton::clicked, this, [this] { help(ui_->Text1, ui_->Text2); });
    connect(ui_->cmdTo, &QPushButton::clicked, this, [this] { help(ui_->Text3, ui_->Text4); });
    connect(ui_->Command1, &QPushButton::clicked, this, &ScripMerge::Proceed);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::checkOnLeave(ui_->Text1, [this] { return checkCode(ui_->Text1, ui_->Text2); }, {ui_->Command2});
    kit::checkOnLeave(ui_->Text3, [this] { return checkCode(ui_->Text3, ui_->Text4); }, {ui_->Command2});
}

ScripMerge::~ScripMerge() = default;

ScripMerge* ScripMerge::open(QWidget* parent) { return kit::open<ScripMerge>(parent, kit::modeless); }

// An empty code passes without a lookup, so the box can be left blank; Proceed is what insists on
// both codes. The name box is rewritten only for a known scrip.
bool ScripMerge::checkCode(QLineEdit* code, QLineEdit* name) {
    if (code->text().isEmpty()) return true;
    // Starts true, so a lookup that fails inside guarded is not reported as an invalid scrip.
    bool ok = true;
    kit::guarded(this, [&] {
        ok = common::ScripExists(code->text(), {});
        if (ok) name->setText(common::GetScripName(code->text()));
        else ui::message(this, kValidate, QStringLiteral("Invalid Scrip!"), ui::Icon::Information);
    });
    return ok;
}

void ScripMerge::help(QLineEdit* code, QLineEdit* name) {
    kit::guarded(this, [] { frmscriphelp::pick(nullptr); });
    // The picker leaves its choice in statics, and both boxes are set from them together so that
    // code and name belong to the same scrip.
    code->setText(frmscriphelp::s_code);
    name->setText(frmscriphelp::V_ShName);
}

void ScripMerge::Proceed() {
    // Copied once, so the checks, both lookups and the merge work on the same two codes.
    const QString from = ui_->Text1->text(), to = ui_->Text3->text();
    auto refuse = [this](const QString& text, QLineEdit* focus) {
        ui::message(this, kValidate, text, ui::Icon::Information);
        focus->setFocus();
    };
    // With both codes empty the focus goes to the From box; with only To empty it goes to To.
    if (from.isEmpty() || to.isEmpty()) return refuse(QStringLiteral("Scrip Code is Missing!"), from.isEmpty() ? ui_->Text1 : ui_->Text3);
    // Merged into itself, the scrip would leave the master while every table still names it.
    if (from == to) return refuse(QStringLiteral("From and To Scrip are the same!"), ui_->Text3);
    // Both flags stay false when a lookup fails, which would look like an unknown code. The result
    // of guarded tells the two apart and returns before the wrong message is shown.
    bool fromKnown = false, toKnown = false;
    if (!kit::guarded(this, [&] {
            fromKnown = common::ScripExists(from, {});
            toKnown = common::ScripExists(to, {});
        }))
        return;
    if (!fromKnown) return refuse(QStringLiteral("Invalid Scrip!"), ui_->Text1);
    if (!toKnown) return refuse(QStringLiteral("Invalid Scrip!"), ui_->Text3);
    if (!ui::askYesNo(this, QStringLiteral("Confirm"),
                      QStringLiteral("Are You sure to Merge '%1' into '%2'").arg(ui_->Text2->text(), ui_->Text4->text())))
        return;
    // The operator's answer ends the transaction; no hourglass over the question.
    kit::guarded(this, [&] {
        // Only OK gives true; Cancel gives false. The message therefore appears while the
        // transaction is still open, and the callback must run inside mergeScrips, not after it.
        collateral::mergeScrips(from, to, [this] {
            return ui::message(this, QStringLiteral("Confirm"), QStringLiteral("Scrip Merging Completed Successfully"), ui::Icon::None,
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        });
    });
}
