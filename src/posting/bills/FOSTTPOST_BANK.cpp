/*
 * Collects what an STT posting needs, asks the operator to confirm the amount, and posts or
 * deletes it. The trade date drives the proposed posting date and file name, and the exchange
 * drives the bank, the control account and the posting date again. Command2_Click reads the boxes
 * into one request, so the operator's changes to the proposals are what gets posted. The checks,
 * the preparation, the question and the posting run in that order inside one action.
 */
#include "posting/bills/FOSTTPOST_BANK.h"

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
#include "posting/bills/stt_bank_posting.h"
#include "ui_FOSTTPOST_BANK.h"

FOSTTPOST_BANK::FOSTTPOST_BANK(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FOSTTPOST_BANK>()) {
    ui_->setupUi(this);
    kit::guarded(this, [this] {
        ui_->Text3->setToday();
        // Provisional, since the exchange list is filled only further down; exchangePicked works
        // out the posting date again for the exchange finally shown.
        tradeDateLeft();
        QString nfo;
        ui_->Text4->setText(common::GetClearingBank(nfo));
        common::LoadExchangeParameters(nfo);
        ui_->Text5->setText(common::exchangeParameters().SttControlAccount);
        kit::fillExchanges(ui_->Combo4, QStringLiteral("NFO"));
    });
    // An exchange the list does not hold leaves NFO shown.
    const QString mainExchange = common::session().exchange;
    ui_->Combo4->setCurrentIndex(qMax(0, ui_->Combo4->findText(mainExchange.isEmpty() ? QStringLiteral("NFO") : mainExchange)));
    kit::guarded(this, [this] {
        // Setting the index from code does not emit activated, so the first exchange has to be
        // handled by hand.
        exchangePicked();
        SetImpPath();
    });
    connect(ui_->Combo4, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { exchangePicked(); }); });
    for (QLineEdit* box : {ui_->Text4, ui_->Text5})
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            // textEdited fires only for the operator's edits, so setText does not call this again.
            // The comparison avoids a needless setText, which would move the cursor to the end.
            if (t != t.toUpper()) box->setText(t.toUpper());
        });
    kit::selectAllOnFocus(ui_->Text3);
    kit::selectAllOnFocus(ui_->Text2);
    kit::onFocusOut(ui_->Text3, [this] { kit::guarded(this, [this] { tradeDateLeft(); }); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Open File To Import"), QString(),
                                              QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
        // A cancelled dialog gives an empty path and leaves the file name as it was.
        if (!path.isEmpty()) ui_->Text1->setText(path);
    });
    QMenu* menu = kit::addMenu(this, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    kit::addItem(this, menu, QStringLiteral("mnuProceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9),
                 [this] { Command2_Click(); });
    kit::addItem(this, menu, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(), [this] { kit::closeWindow(this); });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command3);
    connect(ui_->Command2, &QPushButton::clicked, this, &FOSTTPOST_BANK::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

FOSTTPOST_BANK::~FOSTTPOST_BANK() = default;

FOSTTPOST_BANK* FOSTTPOST_BANK::open(QWidget* parent) { return kit::open<FOSTTPOST_BANK>(parent, kit::modeless); }

void FOSTTPOST_BANK::exchangePicked() {
    QString ex = ui_->Combo4->currentText();
    ui_->Text4->setText(common::GetClearingBank(ex));
    common::LoadExchangeParameters(ex);
    const QString control = common::exchangeParameters().SttControlAccount;
    // The bank is replaced on each pick, but an exchange without a control account keeps the
    // account already in the box.
    if (!control.isEmpty()) ui_->Text5->setText(control);
    // The posting date follows the interval of the exchange shown.
    proposePostingDate();
}

bool FOSTTPOST_BANK::proposePostingDate() {
    // Read as the box's own check (which follows) will rewrite it.
    const QDate day = common::dateOf(common::rewriteDateText(ui_->Text3->text()));
    if (!day.isValid()) return false;
    // Overwrites a posting date typed by hand, each time the exchange is picked or the trade date
    // box is left with a valid date. An invalid trade date leaves the box alone.
    ui_->Text2->setDate(settlement::AddWorkingDays(day, static_cast<qint16>(common::GetMtmDays(ui_->Combo4->currentText()))));
    return true;
}

void FOSTTPOST_BANK::tradeDateLeft() {
    // Leaving the trade date box also replaces a file chosen with the file dialog. Picking another
    // exchange does not, as the proposed name depends on the day alone.
    if (proposePostingDate()) SetImpPath();
}

void FOSTTPOST_BANK::SetImpPath() {
    const QDate day = common::dateOf(common::rewriteDateText(ui_->Text3->text()));
    if (day.isValid()) ui_->Text1->setText(posting::defaultSttFileName(day));
}

void FOSTTPOST_BANK::Command2_Click() {
    // Set only by the delete branch. The action can also end normally after a posting or a
    // declined question, and neither may show the deletion message.
    bool deleted = false;
    kit::runAction(this, [&] {
        posting::SttRequest r;
        r.exchange = ui_->Combo4->currentText();
        r.tradeDate = ui_->Text3->date();
        if (!r.tradeDate.isValid())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui_->Text3);
        // Deleting needs only the exchange and the trade date, so this branch comes before the
        // checks of posting date and file name. The return leaves the lambda, not the method.
        if (ui_->Check1->isChecked()) {
            posting::deleteSttPosting(r.exchange, r.tradeDate);
            deleted = true;
            return;
        }
        // Read from its box, not worked out again, so a date the operator changed after the
        // proposal is used.
        r.postingDate = ui_->Text2->date();
        if (!r.postingDate.isValid())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui_->Text2);
        r.fileName = ui_->Text1->text().trimmed();
        if (r.fileName.isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("File Name is Missing!"), ui::Icon::Information, ui_->Text1);
        r.bankCode = ui_->Text4->text();
        r.controlAccount = ui_->Text5->text();
        // Comes before the question because the question quotes the amount. The same value then
        // goes to postStt, so the figure confirmed is the figure handed over.
        const db::Decimal amount = posting::prepareSttPosting(r);
        // Closing the box without OK counts as Cancel, and postStt is not reached.
        if (ui::message(this, QStringLiteral("Confirm"), posting::sttQuestion(amount), ui::Icon::Question,
                        QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        posting::postStt(r, amount);
    });
    // Shown once the action is over; the empty title gives the program's title.
    if (deleted) ui::message(this, QString(), posting::kSttDeleted, ui::Icon::Information);
}
