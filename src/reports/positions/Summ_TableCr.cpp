/*
 * Offers a button that rebuilds the trade summary for the session's user and reports success. The
 * constructor sets both date boxes to today and wires the client picker and the buttons.
 * Generate_Click then passes only the session's connection and user to the rebuild.
 */
#include "reports/positions/Summ_TableCr.h"

#include <QPushButton>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "reports/positions/summary_rebuild.h"
#include "ui_Summ_TableCr.h"

Summ_TableCr::Summ_TableCr(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Summ_TableCr>()) {
    ui_->setupUi(this);
    // Ten characters are just enough for a date such as 31-12-2024.
    ui_->Text1->setMaxLength(10);
    ui_->Text2->setMaxLength(10);
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Text2->setToday();
    });
    kit::selectAllOnFocus(ui_->Text1);
    kit::selectAllOnFocus(ui_->Text2);
    // Only typing emits textEdited, so writing the capitals back doesn't trigger the handler
    // again.
    connect(ui_->Text3, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) ui_->Text3->setText(text.toUpper());
    });
    // The picker is opened by name, so its button is disabled when no such window is registered.
    ui_->Command5->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    connect(ui_->Command5, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] { ui_->Text3->setText(kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client"))); });
    });
    connect(ui_->Command3, &QPushButton::clicked, this, &Summ_TableCr::Generate_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command4);
}

Summ_TableCr::~Summ_TableCr() = default;

Summ_TableCr* Summ_TableCr::open(QWidget* parent) { return kit::open<Summ_TableCr>(parent, kit::modeless); }

void Summ_TableCr::Generate_Click() {
    // runAction's result decides whether the success message appears, so a rebuild that didn't go
    // through isn't announced as done.
    if (kit::runAction(this, [] { positions::rebuildTradeSummary(common::session().Con1, common::session().user); }))
        ui::info(this, QStringLiteral("Information"), QStringLiteral("Successfully Generated"));
}
