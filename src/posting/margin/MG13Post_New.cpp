/*
 * Gathers the settings of an F&O margin posting, runs postFoMargin and shows how many clients it
 * posted. The chosen exchange drives the rest of the form: it decides the control account, the
 * proposed posting date and the search for the previous margin date. The constructor therefore
 * fills the exchange list first and derives the other boxes from it. After that, the user's picks
 * and leaving the margin date keep the boxes in step.
 */
#include "posting/margin/MG13Post_New.h"

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/working_days.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/margin/fo_posting.h"
#include "posting/margin/margin_windows.h"
#include "posting/margin/slb_posting.h"
#include "ui_MG13Post_New.h"

using namespace posting::margin;

MG13Post_New::MG13Post_New(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::MG13Post_New>()) {
    ui_->setupUi(this);
    const QDate today = kit::today();
    ui_->Text1->setDate(today);
    ui_->Text2->setText(settlement::PrevWorkingDay(today));
    // A first proposal from the NFO parameters. It remains only if no exchange is shown or the
    // lookup further down does not complete.
    ui_->Text4->setText(db::scalar(common::session().Con1, QStringLiteral("SELECT SECMARGINCONTROLFO FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = 'NFO' LIMIT 1")
                                                               .arg(common::session().table(QStringLiteral("PARA"))))
                            .toString());
    kit::fillCodes(ui_->Combo1, {QStringLiteral("MG13"), QStringLiteral("RS13")});
    ui_->Combo1->setCurrentIndex(0);
    (companyIs(QStringLiteral("BRUNAD*")) ? ui_->Option3 : ui_->Option1)->setChecked(true);
    ui_->Option6->setChecked(true);
    // Shared by the constructor and the exchange list, so both set the account in the same way.
    const auto pickExchange = [this] {
        QString e = ui_->Combo2->currentText();
        ui_->Text4->setText(common::GetSecMarginControl(e));
    };
    exchangeList(ui_->Combo2, QStringLiteral("NFO"),
                 common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
    // An index of -1 means that no exchange is selected, and then there is nothing to look up. The
    // explicit call is needed because activated is not emitted when code sets the list.
    if (ui_->Combo2->currentIndex() >= 0) kit::guarded(this, pickExchange);
    // The posting date by the interval of the exchange shown.
    kit::guarded(this, [&] { ui_->Text3->setDate(settlement::AddWorkingDays(today, qint16(common::GetMtmDays(ui_->Combo2->currentText())))); });
    connect(ui_->Combo2, &QComboBox::activated, this, [this, pickExchange] { kit::guarded(this, pickExchange); });
    capitalsTyped(ui_->Text4);
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text2), static_cast<QLineEdit*>(ui_->Text3), ui_->Text4})
        kit::selectAllOnFocus(box);
    kit::onFocusOut(ui_->Text1, [this] {
        kit::guarded(this, [this] {
            const QDate d = ui_->Text1->date();
            if (!d.isValid()) return;
            // The search takes the exchange as well as the date, so the reversal date depends on
            // the exchange shown when the focus leaves. Picking another exchange later changes the
            // account but not this date.
            ui_->Text2->setText(common::dateText(previousFoMarginDate(sessionRun(), d, ui_->Combo2->currentText())));
            ui_->Text3->setText(ui_->Text1->text());
        });
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { proceed(); }); });
    connect(ui_->Command2, &QPushButton::clicked, this, &QWidget::close);
    postingKeys(this, QStringLiteral("&Options"), ui_->Command1, ui_->Command2);
}

MG13Post_New::~MG13Post_New() = default;

// Returns nothing, unlike the modeless windows, whose open hands back the window.
void MG13Post_New::open(QWidget* parent) { kit::open<MG13Post_New>(parent, kit::modal); }

void MG13Post_New::proceed() {
    FoRequest r;
    r.marginDate = ui_->Text1->date();
    r.revDate = ui_->Text2->date();
    r.postingDate = ui_->Text3->date();
    r.control = ui_->Text4->text();
    r.exchange = ui_->Combo2->currentText();
    r.fileType = ui_->Combo1->currentText();
    // Option2 is tested first, then Option3; with neither ticked the run uses both MTM and SPAN.
    r.basis = ui_->Option2->isChecked() ? Basis::OnlyMtm : ui_->Option3->isChecked() ? Basis::OnlySpan : Basis::MtmAndSpan;
    // Span is the fallback, matching Option6, which the constructor ticks.
    r.column = ui_->Option5->isChecked() ? MarginColumn::Init : MarginColumn::Span;
    r.dematValue = ui_->Check3->isChecked();
    r.transfer = ui_->Check4->isChecked();
    r.deleteOnly = ui_->Check1->isChecked();
    r.marginBox = ui_->Text1;
    r.revBox = ui_->Text2;
    r.postingBox = ui_->Text3;
    r.controlBox = ui_->Text4;
    // The run's own count: a run that posts nothing (refused, declined or only deleting) leaves
    // the box empty rather than showing an earlier run's.
    ui_->Text5->clear();
    // postFoMargin fills this through the pointer. With 12 clients and an end of Posted the box
    // reads "12 clients"; with any other end the number is ignored.
    int clients = 0;
    const RunEnd end = postFoMargin(sessionRun(), r, windowQuestions(this), &clients);
    ui_->Text5->setText(end == RunEnd::Posted ? QStringLiteral("%1 clients").arg(clients) : QString());
    if (end == RunEnd::Deleted) ui::message(this, QStringLiteral("Message"), kCancelledText);
}
