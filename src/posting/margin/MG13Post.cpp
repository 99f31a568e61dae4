/*
 * Runs three separate blocks from one window: the SLB posting, the check of the manual boxes and
 * the copy of margin rows from one date to another. The constructor proposes dates and a control
 * account, and the slots correct them when the user picks an exchange or leaves the margin date.
 * Each block reads its own boxes when its button is clicked and hands them to a posting function
 * as a request, so the window holds no state beyond its widgets. Two menu items open further
 * margin windows.
 */
#include "posting/margin/MG13Post.h"

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/working_days.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/margin/MG13Post_New.h"
#include "posting/margin/MarginCheck.h"
#include "posting/margin/margin_windows.h"
#include "posting/margin/penalty_copy.h"
#include "posting/margin/slb_posting.h"
#include "ui_MG13Post.h"

using namespace posting::margin;

namespace {
// The installation whose control account is fixed.
QString controlOf(const QString& exchange) {
    if (companyIs(QStringLiteral("ZAVRO*"))) return QStringLiteral("MSLBM");
    // The call gets a local copy, so the caller's string stays unchanged whatever is done with the
    // argument.
    QString e = exchange;
    return common::GetSecMarginControl(e);
}
}  // namespace

MG13Post::MG13Post(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::MG13Post>()) {
    ui_->setupUi(this);
    const QDate today = kit::today();
    for (kit::DateBox* margin : {ui_->Text1, ui_->Text7}) margin->setDate(today);
    for (QLineEdit* rev : {ui_->Text2, ui_->Text8}) rev->setText(settlement::PrevWorkingDay(today));
    // A parameter row without an exchange counts as NFO through coalesce, and a null account
    // becomes an empty box.
    ui_->Text4->setText(companyIs(QStringLiteral("ZAVRO*"))
                            ? QStringLiteral("MSLBM")
                            : db::scalar(common::session().Con1, QStringLiteral("SELECT SECMARGINCONTROLFO FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = 'NFO' LIMIT 1")
                                                                     .arg(common::session().table(QStringLiteral("PARA"))))
                                  .toString());
    // Only one installation posts one client at a time; everywhere else the box stays hidden and empty.
    ui_->Label8->hide();
    ui_->Text6->hide();
    // The lists must be filled before the posting dates below are worked out, because those read
    // the exchange each list shows.
    for (QComboBox* exchange : {ui_->Combo2, ui_->Combo3, ui_->Combo4}) exchangeList(exchange, {}, QStringLiteral("SLB"));
    // Each block's posting date by the interval of the exchange it shows.
    kit::guarded(this, [&] {
        ui_->Text3->setDate(settlement::AddWorkingDays(today, qint16(common::GetMtmDays(ui_->Combo2->currentText()))));
        ui_->Text9->setDate(settlement::AddWorkingDays(today, qint16(common::GetMtmDays(ui_->Combo3->currentText()))));
    });
    // The casts give the braced list a single element type; without them the mixed widget pointers
    // would not deduce.
    for (QLineEdit* code : {static_cast<QLineEdit*>(ui_->Text4), ui_->Text6, static_cast<QLineEdit*>(ui_->Text10)}) capitalsTyped(code);
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text2), static_cast<QLineEdit*>(ui_->Text3), ui_->Text4})
        kit::selectAllOnFocus(box);
    // The activated signal comes only from a choice by the user. Filling the list in the
    // constructor therefore leaves the account set above in place.
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { ui_->Text4->setText(controlOf(ui_->Combo2->currentText())); }); });
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { marginDateLeft(); }); });
    // proceed wraps itself in kit::runAction, so it is called bare here, while manual and copy are
    // wrapped at their connections.
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { proceed(ui_->Check2->isChecked()); });
    connect(ui_->Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { manual(); }); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { copy(); }); });
    postingKeys(this, QStringLiteral("&Options"), ui_->Command1, ui_->Command2);
    QAction* fo = kit::addBarItem(this, QStringLiteral("marposnew"), QStringLiteral("Margin Posting New"), [this] { MG13Post_New::open(this); });
    // The item is added for every installation and merely hidden where the company does not match.
    fo->setVisible(companyIs(QStringLiteral("ORLE*")) || companyIs(QStringLiteral("MERID*")));
    kit::addBarItem(this, QStringLiteral("mrchck"), QStringLiteral("Margin Check"), [this] { MarginCheck::open(this); });
}

MG13Post::~MG13Post() = default;

MG13Post* MG13Post::open(QWidget* parent) { return kit::open<MG13Post>(parent, kit::modeless); }

// Takes the BSE route whatever the state of Check2, with the same boxes as the button.
void MG13Post::BseSlb() { proceed(true); }

// Replaces the dates proposed by the constructor: the reversal date becomes what
// previousSlbMarginDate finds for the new margin date, and the posting date becomes the margin
// date itself. An invalid date leaves both boxes untouched.
void MG13Post::marginDateLeft() {
    const QDate d = ui_->Text1->date();
    if (!d.isValid()) return;
    ui_->Text2->setText(common::dateText(previousSlbMarginDate(sessionRun(), d)));
    ui_->Text3->setText(ui_->Text1->text());
}

// The boxes are read inside the action, so the request holds what they show when the run starts.
// The box pointers travel beside the values and stay owned by the form.
void MG13Post::proceed(bool bse) {
    kit::runAction(this, [this, bse] {
        SlbRequest r;
        r.bse = bse;
        r.marginDate = ui_->Text1->date();
        r.revDate = ui_->Text2->date();
        r.postingDate = ui_->Text3->date();
        r.control = ui_->Text4->text();
        r.exchange = ui_->Combo2->currentText();
        r.client = ui_->Text6->text().trimmed();
        r.deleteOnly = ui_->Check1->isChecked();
        r.marginBox = ui_->Text1;
        r.revBox = ui_->Text2;
        r.postingBox = ui_->Text3;
        r.controlBox = ui_->Text4;
        // Only a run that ends as Deleted gets a message from here; the other ends pass silently.
        if (postSlbMargin(sessionRun(), r, windowQuestions(this)) == RunEnd::Deleted)
            ui::message(this, QStringLiteral("Message"), kCancelledText);
    });
}

void MG13Post::manual() {
    // The block checks its boxes as the posting does; a manual posting writes nothing.
    requireDate(ui_->Text7->date(), QStringLiteral("Margin Date is Missing!"), ui_->Text7);
    requireDate(ui_->Text8->date(), QStringLiteral("Reverse Margin Date is Missing!"), ui_->Text8);
    requireDate(ui_->Text9->date(), QStringLiteral("Posting Date is Missing!"), ui_->Text9);
    requireAccount(sessionRun(), ui_->Text10->text(), ui_->Text10);
}

void MG13Post::copy() {
    CopyRequest r;
    r.exchange = ui_->Combo4->currentText();
    r.from = ui_->TxtMgnDt->date();
    r.to = ui_->TxtMgnCopyDt->date();
    r.fromBox = ui_->TxtMgnDt;
    r.toBox = ui_->TxtMgnCopyDt;
    copyMarginRows(sessionRun(), r);
    // The message repeats the text of the two boxes and appears only after copyMarginRows has
    // returned.
    ui::message(this, QStringLiteral("Validate"),
                QStringLiteral("Margin Entry Copy From %1 To %2 !").arg(ui_->TxtMgnDt->text(), ui_->TxtMgnCopyDt->text()));
}
