/*
 * Runs the expiry posting, or its deletion, for a trade date and exchange, and offers the options
 * operations as plain calls. Command1_Click wraps its work in kit::runAction; PCF, brokcal and
 * posting have no such wrapper, so their callers must handle what they throw. The posting date
 * follows the trade date and exchange for display and is not passed to the posting.
 */
#include "posting/bills/Posting_EXAS.h"

#include <QComboBox>
#include <QPushButton>

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/working_days.h"
#include "platform/ui/messages.h"
#include "posting/bills/expiry_posting.h"
#include "ui_Posting_EXAS.h"

Posting_EXAS::Posting_EXAS(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Posting_EXAS>()) {
    ui_->setupUi(this);
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
    });
    kit::showCode(ui_->Combo1, common::session().exchange);
    // The posting date follows the interval of the exchange shown.
    kit::guarded(this, [this] { tradeDateLeft(); });
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { tradeDateLeft(); }); });
    kit::selectAllOnFocus(ui_->Text1);
    // The date box checks itself first; a valid date moves the posting date.
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { tradeDateLeft(); }); });
    kit::enterMovesNext(this);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command1);
    kit::escapeClicks(this, ui_->Command2);
    connect(ui_->Command1, &QPushButton::clicked, this, &Posting_EXAS::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

Posting_EXAS::~Posting_EXAS() = default;

Posting_EXAS* Posting_EXAS::open(QWidget* parent) { return kit::open<Posting_EXAS>(parent, kit::modeless); }

void Posting_EXAS::tradeDateLeft() {
    // Read as the box's own check (which follows) will rewrite it.
    const QDate day = common::dateOf(common::rewriteDateText(ui_->Text1->text()));
    // An invalid trade date leaves the last posting date standing.
    if (day.isValid())
        ui_->Text2->setDate(settlement::AddWorkingDays(day, static_cast<qint16>(common::GetMtmDays(ui_->Combo1->currentText()))));
}

// Throws instead of returning an invalid date, so callers can use the result unchecked. The
// refusal carries the box at fault.
QDate Posting_EXAS::tradeDate() const {
    const QDate day = ui_->Text1->date();
    if (!day.isValid()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui_->Text1);
    return day;
}

void Posting_EXAS::Command1_Click() {
    // Read once, so the work done and the message shown afterwards agree.
    const bool deleteOnly = ui_->Check1->isChecked();
    // tradeDate() is called inside the action so that its refusal is raised there; the closing
    // message then appears only on success.
    if (kit::runAction(this, [&] { posting::postExpiry(tradeDate(), ui_->Combo1->currentText(), deleteOnly); }))
        ui::message(this, QString(), deleteOnly ? posting::kExpiryDeleted : posting::kExpiryPosted, ui::Icon::Information);
}

// Takes the date from the window, while brokcal and posting take it from their caller. The bill
// type keeps the value given in the class.
QStringList Posting_EXAS::PCF() { return posting::exas::PCF(tradeDate(), ui_->Combo1->currentText(), billType_); }

void Posting_EXAS::brokcal(const QString& client, const QString& tradeDate) {
    const QDate day = common::dateOf(tradeDate);
    // The date came from the caller and not from a box, so this refusal names none.
    if (!day.isValid()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"));
    ui_->lbl_Text1->setText(client);
    posting::exas::brokcal(client, day, ui_->Combo1->currentText());
}

// The parameter hides the method tradeDate(), so the window's date is not read. A name before ::
// is never looked up as a function, so posting:: still means the namespace inside this method of
// the same name.
void Posting_EXAS::posting(const QDate& tradeDate) { posting::exas::posting(tradeDate, ui_->Combo1->currentText()); }
