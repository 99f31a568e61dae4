/*
 * Binds the form's boxes and buttons to the shared import window and supplies the import step,
 * runImport. That step checks the input, builds an ExerciseRequest, calls importExercises and
 * shows the count it returns. The same button imports or deletes, depending on Check1.
 */
#include "posting/files/exasps03imp.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/files/exercise_import.h"
#include "platform/ui/messages.h"
#include "ui_exasps03imp.h"

using namespace posting;

exasps03imp::exasps03imp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::exasps03imp>()) {
    ui_->setupUi(this);
    kit::fillCodes(ui_->Combo1, {"PS03", "PS04"});
    ui_->Combo1->setCurrentIndex(0);
    kit::fillCodes(ui_->Combo2, {"Actual Code", "Short Code"});
    ui_->Combo2->setCurrentIndex(0);
    // Only lookups by object name see the new name; the pointer lbl_Text3 is used as before.
    ui_->lbl_Text3->setObjectName(QStringLiteral("Label4"));
    Controls c;
    c.file = ui_->Text2;
    c.browse = ui_->Command1;
    c.date = ui_->Text1;
    c.import = ui_->Command2;
    c.exit = ui_->Command3;
    bindImport(c);
    kit::enterMovesNext(this);
    connect(ui_->Check1, &QCheckBox::toggled, this, [this](bool on) {
        // The caption follows the tick box, because Text3 shows deleted rows in one case and
        // imported lines in the other.
        ui_->lbl_Text3->setText(on ? QStringLiteral("Rec. Deleted") : QStringLiteral("Rec. Imported"));
    });
}

exasps03imp::~exasps03imp() = default;

exasps03imp* exasps03imp::open(QWidget* parent) { return kit::open<exasps03imp>(parent, kit::modeless); }

void exasps03imp::runImport(const std::function<void(qint64)>& progress) {
    if (ui_->Text1->text().trimmed().isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Please Specify The Trade Date"), ui::Icon::Warning, ui_->Text1);
    // Cleared before the run, so a refusal further down does not leave the count of an earlier run
    // on show.
    ui_->Text3->clear();
    const bool deleting = ui_->Check1->isChecked();
    // PS04 can be chosen but is refused for an import; a deletion ignores the choice because it
    // reads no file.
    if (!deleting && ui_->Combo1->currentText() != QLatin1String("PS03"))
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Only PS03 Files are Imported."), ui::Icon::Information);
    ExerciseRequest r{common::dateOf(ui_->Text1->text()), ui_->Text2->text(), common::session().LoginUserId, deleting};
    const qint64 n = importExercises(sessionContext(progress), r);
    ui_->Text3->setText(QString::number(n));
    ui::message(this, QStringLiteral("Message"),
                deleting ? QStringLiteral("Exercise/Assignment Trades of the Day Deleted: %1 Rows").arg(n)
                         : QStringLiteral("Exercise/Assignment File Imported: %1 Lines").arg(n));
}
