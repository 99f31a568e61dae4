#include "masters/client_satellites/ClientMerg.h"

#include <QMenu>
#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/admin_unlock.h"
#include "ui_ClientMerg.h"

using namespace satellites;

ClientMerg::ClientMerg(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ClientMerg>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_proceed"), QStringLiteral("Proceed"), Qt::Key_F9, [this] { proceed(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->Text1);
    ui::typeCapitals(ui_->Text3);
    kit::onFocusOut(ui_->Text1, [this] { codeLeft(ui_->Text1, ui_->Text2); });
    kit::onFocusOut(ui_->Text3, [this] { codeLeft(ui_->Text3, ui_->Text4); });
    for (QLineEdit* box : {ui_->Text5, ui_->Text6, ui_->Text7, ui_->Text8}) {
        kit::selectAllOnFocus(box);
        kit::checkDateOnLeave(box);
    }
    for (QToolButton* b : {ui_->Command1, ui_->Command2}) {
        kit::pictureButton(b, QStyle::SP_FileDialogContentsView);
        b->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    }
    connect(ui_->Command1, &QToolButton::clicked, this, [this] { pick(ui_->Text1, ui_->Text2); });
    connect(ui_->Command2, &QToolButton::clicked, this, [this] { pick(ui_->Text3, ui_->Text4); });
    // The password unlocks the merge for the rest of the window's life.
    const auto locked = [this] { return !ui_->Command3->isEnabled(); };
    security::onAdminPassword(ui_->Text10, {.upperCase = true, .locked = locked}, [this](bool unlocked) {
        if (unlocked) ui_->Command3->setEnabled(true);
    });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { proceed(); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    const auto& s = common::session();
    ui_->Text5->setText(common::dateText(s.FinYearFrom));
    ui_->Text8->setText(common::dateText(s.FinYearFrom));
    ui_->Text6->setText(common::dateText(s.FinYearTo));
    ui_->Text7->setText(common::dateText(s.FinYearTo));
    ui_->Text1->setFocus();
}

ClientMerg::~ClientMerg() = default;

void ClientMerg::open(QWidget* parent) { kit::open<ClientMerg>(parent, kit::modeless); }

void ClientMerg::pick(QLineEdit* code, QLineEdit* name) {
    kit::runAction(this, [&] {
        const QVariant picked = kit::openByName(QStringLiteral("clienthelp"), this);
        code->setText(kit::pickedField(picked, QStringLiteral("Client")));
        name->setText(kit::pickedField(picked, QStringLiteral("v_name")));
    });
}

void ClientMerg::codeLeft(QLineEdit* code, QLineEdit* name) {
    if (code->text().isEmpty()) return;
    kit::guarded(this, [&] {
        if (common::PartyExists(code->text())) {
            name->setText(common::GetPartyName(code->text()));
            return;
        }
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
        code->setFocus();
    });
}

MergeRequest ClientMerg::request() const {
    MergeRequest r;
    r.from = ui_->Text1->text();
    r.to = ui_->Text3->text();
    r.dateRange = ui_->Option1->isChecked();
    r.trnFrom = ui_->Text5->text();
    r.trnTo = ui_->Text6->text();
    r.finFrom = ui_->Text8->text();
    r.finTo = ui_->Text7->text();
    r.deleteOld = ui_->Check1->isChecked();
    return r;
}

void ClientMerg::proceed() {
    if (!ui_->Command3->isEnabled()) return;
    const MergeRequest r = request();
    QList<TableCount> counts;
    bool refused = false;
    if (!kit::runAction(this, [&] {
            if (const auto fault = checkMerge(r)) {
                QWidget* boxes[] = {ui_->Text1, ui_->Text3, ui_->Text5, ui_->Text6, ui_->Text8, ui_->Text7, ui_->Check1};
                ui::message(this, QStringLiteral("Validate"), fault->message, ui::Icon::Information);
                boxes[static_cast<int>(fault->box)]->setFocus();
                refused = true;
                return;
            }
            counts = mergeCounts(r);
        }) ||
        refused)
        return;
    QStringList lines;
    for (const TableCount& c : std::as_const(counts)) lines << QStringLiteral("%1: %2").arg(c.table).arg(c.rows);
    if (ui::message(this, QStringLiteral("Confirm"),
                    QStringLiteral("Are You to Start Client Merging?\n\nRows to move from %1 to %2:\n%3")
                        .arg(r.from, r.to, lines.join(QLatin1Char('\n'))),
                    ui::Icon::None, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Client Merging is cancelled"), ui::Icon::Information);
        return;
    }
    // A busy or locked day arrives as a refusal, which the action shows.
    QString failure;
    const bool ran = kit::runAction(this, [&] {
        try {
            runMerge(r);
        } catch (const MergeError& e) {
            failure = e.message();
        }
    });
    if (!failure.isEmpty()) {
        ui::message(this, QStringLiteral("Error"), failure, ui::Icon::Information);
        return;
    }
    if (!ran) return;
    ui::message(this, QStringLiteral("Confirm"), QStringLiteral("Client Merging Completed Successfully"), ui::Icon::None);
}
