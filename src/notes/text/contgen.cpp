/*
 * Shows a small window that numbers the contracts of one trade date for a branch and a client
 * range. The constructor fills the boxes and wires the buttons; Generate copies the boxes into a
 * request and passes it to notes::contgenNumber with the session's connection and user.
 */
#include "notes/text/contgen.h"

#include <QStyle>

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "notes/text/contract_numbering.h"
#include "platform/ui/messages.h"
#include "ui_contgen.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
}

contgen::contgen(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::contgen>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->DTP1->setDate(common::GetServerDate());
    common::FillBranchCombo(ui_->Combo1);
    // Adding items to an empty combo selects the first, so this must follow the fill; with nothing
    // selected the branch starts out empty.
    ui_->Combo1->setCurrentIndex(-1);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text2, ui_->Text3})
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            // textEdited fires for the user's edits only, so this setText does not call the lambda
            // again.
            if (t != t.toUpper()) box->setText(t.toUpper());
        });
    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
            if (code.isEmpty()) return;
            // Both ends get the picked code, which makes the range a single client.
            ui_->Text2->setText(code);
            ui_->Text3->setText(code);
        });
    });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Generate(); }); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
}

// Defined here because unique_ptr needs the complete Ui::contgen to delete it.
contgen::~contgen() = default;

contgen* contgen::open(QWidget* parent) { return kit::open<contgen>(parent, kit::modeless); }

void contgen::Generate() {
    notes::ContgenRequest r;
    r.date = ui_->DTP1->date();
    r.branch = ui_->Combo1->currentText().trimmed();
    r.clientFrom = ui_->Text2->text().trimmed();
    r.clientTo = ui_->Text3->text().trimmed();
    const common::Session& s = common::session();
    notes::contgenNumber(s.Con1, s.user, r);
    // Reached only when the numbering returns; an exception skips it.
    ui::message(this, ui::programTitle(), QStringLiteral("Done"), ui::Icon::None);
}
