/*
 * Lets the user choose a report type, edit its footer text and save it. The constructor creates
 * the table if needed before it reads the first type's footer. Each later choice in the combo
 * loads the stored text again, so unsaved edits are lost when the type changes.
 */
#include "reports/accounts/ReportMsg.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "reports/accounts/report_messages.h"
#include "ui_ReportMsg.h"

ReportMsg::ReportMsg(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ReportMsg>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 300);
    ui_->Combo1->addItems(accounts::reportMessageTypes());
    connect(ui_->Combo1, &QComboBox::activated, this, &ReportMsg::Combo1_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &ReportMsg::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    // F9 saves from any control, the footer box included.
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command1);
    kit::escapeClicks(this, ui_->Command2);
    kit::guarded(this, [this] {
        accounts::ensureReportMessageTable();
        // Setting the text from code does not emit activated, which only a user's choice does, so
        // the footer has to be loaded by the direct call that follows.
        ui_->Combo1->setCurrentText(accounts::reportMessageTypes().first());
        // The stored footer shows from the start, so a save never replaces a text unseen.
        Combo1_Click();
    });
}

ReportMsg::~ReportMsg() = default;

void ReportMsg::open(QWidget* parent) { kit::open<ReportMsg>(parent, kit::modal); }

void ReportMsg::Combo1_Click() {
    kit::guarded(this, [this] { ui_->Text1->setPlainText(accounts::reportFooter(ui_->Combo1->currentText())); });
}

void ReportMsg::Command1_Click() {
    const QString footer = ui_->Text1->toPlainText();
    const bool saved = kit::runAction(this, [&] {
        try {
            accounts::saveReportFooter(ui_->Combo1->currentText(), footer);
        } catch (const kit::Refusal& r) {
            // The refusal keeps its title, text and icon and gains Text1, the control it concerns,
            // which saveReportFooter cannot know.
            throw kit::Refusal(r.title(), r.text(), r.icon(), ui_->Text1);
        }
    });
    if (saved) ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Message Successfully Saved"), ui::Icon::Information);
}
