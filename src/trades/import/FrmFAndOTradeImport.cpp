/*
 * Collects the settings of a trade file import, runs it through trades::runTradeImport and shows
 * the counts, the problem clients and the notes it brings back. The constructor hands the common
 * controls to the import window base and fills the defaults from the session's context. Leaving
 * the date box then refreshes the settlement numbers, the reverse settlements and, for the FTP
 * choice, the file name, while leaving a code box checks its code. During a run the import reports
 * back through callbacks placed in the context, which write to the window. Label8 has two roles,
 * broker name and step caption, so the code puts the name back when a run ends.
 */
#include "trades/import/FrmFAndOTradeImport.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <QProgressDialog>
#include <QStyle>
#include <QTimer>

#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/import/trade_import.h"
#include "ui_FrmFAndOTradeImport.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");

// Each call gives a new context. The callbacks and notes of a run therefore stay with the one
// context runImport builds and do not reach the lookups elsewhere in the window.
trades::ImportContext sessionContext() { return trades::ImportContext::fromSession(); }

// A box that takes at most the characters its form gives it: a longer value pasted into it is
// refused with a message and the box keeps what it held, rather than taking a cut value the
// operator never sees. Typing stops at the limit as in any box.
void refuseOverlong(QLineEdit* box, const QString& caption) {
    // The form's limit must be read before it is raised on the next line. With the limit raised,
    // Qt no longer cuts a long paste, so the handlers below see its full length and can refuse it.
    const int max = box->maxLength();
    box->setMaxLength(32767);
    // The last text that fitted, shared by both handlers and kept alive by them after this
    // function returns. An overlong text never gets into it, so it can be put back at any time.
    auto held = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [held, max](const QString& t) {
        if (t.size() <= max) *held = t;
    });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, held, caption, max](const QString& t) {
        if (t.size() <= max) return;
        // With a limit of 10 and "ABCDEFGH" held, pasting 5 characters at the end gives 13: added
        // is 5, the cursor goes from 13 back to 8, the 8 characters return and the message names
        // 13. Typing an eleventh character gives added 1 and is undone without a message.
        const int added = int(t.size() - held->size());
        const int cursor = box->cursorPosition() - added;
        // Restoring with setText raises textChanged but not textEdited, so this handler does not
        // call itself.
        box->setText(*held);
        box->setCursorPosition(qBound(0, cursor, int(held->size())));
        if (added > 1)
            ui::message(box->window(), QStringLiteral("Validate"),
                        QStringLiteral("\"%1\" takes at most %2 characters; the value would have %3. Nothing was changed.")
                            .arg(caption)
                            .arg(max)
                            .arg(t.size()),
                        ui::Icon::Information);
    });
}
}  // namespace

FrmFAndOTradeImport::FrmFAndOTradeImport(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::FrmFAndOTradeImport>()) {
    ui_->setupUi(this);
    Controls c;
    c.file = ui_->TxtFileName;
    c.browse = ui_->cmdBrowse;
    c.fileFilter = QStringLiteral("Text files (*.txt);;Comma Files (*.csv);;All files (*)");
    c.date = ui_->Text1;
    c.exchange = ui_->Combo1;
    c.records = ui_->Text4;
    c.import = ui_->cmdImport;
    c.exit = ui_->cmdExit;
    bindImport(c);

    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->Text1);
    // Must follow setupUi, which sets the limits, and run once for each box: a second call would
    // read 32767 as the limit.
    refuseOverlong(ui_->txtNormalSett, QStringLiteral("Normal Sett. No."));
    refuseOverlong(ui_->txtAuctionSett, QStringLiteral("Auction Sett. No."));
    refuseOverlong(ui_->Text2, QStringLiteral("Pro Sauda A/c Code"));
    refuseOverlong(ui_->Text3, QStringLiteral("Broker Code"));
    refuseOverlong(ui_->Text6, QStringLiteral("Member ID"));
    ui::typeCapitals(ui_->Text2);
    ui::typeCapitals(ui_->Text3);
    kit::pictureButton(ui_->cmdBrokerHelp, QStyle::SP_FileDialogContentsView);
    ui_->cmdBrokerHelp->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->cmdBrokerHelp, &QPushButton::clicked, this, &FrmFAndOTradeImport::brokerHelp);
    kit::onKey(this, QKeySequence(Qt::Key_F3), [this] {
        // The key works apart from the button, so the button's state is tested here to keep F3
        // quiet when no picker is registered.
        if (ui_->cmdBrokerHelp->isEnabled()) brokerHelp();
    });
    kit::onFocusOut(ui_->Text1, [this] { tradeDateLeft(); });
    kit::onFocusOut(ui_->Text2, [this] { proCodeLeft(); });
    kit::onFocusOut(ui_->Text3, [this] { brokerCodeLeft(); });
    connect(ui_->optFtp, &QRadioButton::toggled, this, [this](bool on) {
        // The signal also comes when the choice is switched off, and then the file name must stay.
        if (on) kit::guarded(this, [this] { SetImpPath(); });
    });
    ui_->Combo2->addItems({QStringLiteral("Actual Code"), QStringLiteral("Short Name")});
    // runImport compares this box with the text "Actual Code", so the entries must keep their
    // spelling.
    ui_->Combo2->setCurrentText(QStringLiteral("Short Name"));
    kit::GridSpec problems;
    problems.headers = {QStringLiteral("Client Code"), QStringLiteral("Name"), QStringLiteral("OrgClientcd"), QStringLiteral("Status")};
    problems.widthsTwips = {1200, 3000, 1500, 900};
    problems.readOnly = true;
    // Filled without rows so that the headings show before the first run. Their order is the one
    // in which runImport builds its rows.
    kit::fillGrid(ui_->grdProblems, {}, problems);

    // The steps form one block: if one throws, the later ones are skipped, so a failure in
    // ensureImportColumns leaves the pro account and the file name unfilled.
    kit::guarded(this, [this] {
        const trades::ImportContext ctx = sessionContext();
        QString slb = QStringLiteral("SLB");
        ui_->Text3->setText(common::GetClearingMemberId(slb));
        // Reads the box filled on the line before, so the two must keep this order.
        ui_->Label8->setText(common::GetPartyName(ui_->Text3->text()));
        ui_->Text6->setText(trades::memberIdOf(ctx));
        showReverseSettlements(ui_->Text1->date());
        trades::ensureImportColumns(ctx);
        ui_->Text2->setText(trades::proAccountOf(ctx, ui_->Combo1->currentText()));
        SetImpPath();
    });
}

FrmFAndOTradeImport::~FrmFAndOTradeImport() = default;

FrmFAndOTradeImport* FrmFAndOTradeImport::open(QWidget* parent) { return kit::open<FrmFAndOTradeImport>(parent, kit::mdiChild); }

void FrmFAndOTradeImport::SetImpPath() {
    // Only the FTP choice has a default file. With the other file types the name the operator
    // chose is kept, and an invalid date changes nothing either.
    if (!ui_->optFtp->isChecked()) return;
    const QDate day = common::dateOf(common::rewriteDateText(ui_->Text1->text()));
    if (day.isValid()) ui_->TxtFileName->setText(trades::defaultTradeFile(day));
}

void FrmFAndOTradeImport::showReverseSettlements(const QDate& day) {
    QList<QStringList> rows;
    // An invalid day skips the lookup but still reaches fillGrid, with no rows.
    if (day.isValid())
        for (const trades::ReverseSettlement& r : trades::reverseSettlementsFrom(sessionContext(), day)) rows << QStringList{r.settNo, r.periodFrom};
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Sett No."), QStringLiteral("Period From")};
    spec.readOnly = true;
    kit::fillGrid(ui_->grdReverseSett, rows, spec);
}

void FrmFAndOTradeImport::tradeDateLeft() {
    kit::guarded(this, [this] {
        const QDate day = common::dateOf(common::rewriteDateText(ui_->Text1->text()));
        // Only a new date replaces the settlements and the file: leaving the box unchanged, or the
        // window losing and regaining the focus, keeps what the operator typed or chose.
        if (!day.isValid() || day == dateShown_) return;
        // Remembered so that the next focus-out with the same date returns above.
        dateShown_ = day;
        SetImpPath();
        const trades::ImportContext ctx = sessionContext();
        ui_->txtNormalSett->setText(trades::settlementOf(ctx, QStringLiteral("SL"), day));
        ui_->txtAuctionSett->setText(trades::settlementOf(ctx, QStringLiteral("SQ"), day));
        showReverseSettlements(day);
    });
}

void FrmFAndOTradeImport::proCodeLeft() {
    kit::guarded(this, [this] {
        const QString code = ui_->Text2->text().trimmed();
        // An empty pro account passes, and only a code that was entered has to exist.
        if (!code.isEmpty() && !common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text2);
    });
}

void FrmFAndOTradeImport::brokerCodeLeft() {
    kit::guarded(this, [this] {
        const QString code = ui_->Text3->text().trimmed();
        if (code.isEmpty()) return;
        if (!common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text3);
        // Reached only for an existing code, so a refused one leaves the earlier name in the
        // label.
        ui_->Label8->setText(common::GetPartyName(code));
    });
}

void FrmFAndOTradeImport::brokerHelp() {
    const QString chosen = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
    if (chosen.isEmpty()) return;
    ui_->Text3->setText(chosen);
    // Text set from code raises no focus-out, so brokerCodeLeft does not run and the name is
    // fetched here.
    kit::guarded(this, [this] { ui_->Label8->setText(common::GetPartyName(ui_->Text3->text())); });
}

void FrmFAndOTradeImport::runImport(const std::function<void(qint64)>& /*progress*/) {
    trades::TradeImportFields f;
    f.tradeDate = ui_->Text1->text();
    f.exchange = ui_->Combo1->currentText();
    f.normalSettNo = ui_->txtNormalSett->text();
    f.auctionSettNo = ui_->txtAuctionSett->text();
    // Anything but the exact text "Actual Code" means short names. The file type below works
    // alike: neither TR01 nor TR02 ticked means the FTP file.
    f.basis = ui_->Combo2->currentText() == QLatin1String("Actual Code") ? trades::ImportBasis::ActualCode : trades::ImportBasis::ShortName;
    f.fileType = ui_->optTR01->isChecked() ? trades::TradeFileType::Tr01
                 : ui_->optTR02->isChecked() ? trades::TradeFileType::Tr02
                                             : trades::TradeFileType::FtpFile;
    f.speedy = ui_->chkSpeedy->isChecked();
    f.fileName = ui_->TxtFileName->text().trimmed();
    f.proAccount = ui_->Text2->text();
    f.brokerCode = ui_->Text3->text();
    f.memberId = ui_->Text6->text();

    // The steps' captions in the status caption and a progress box of their own.
    QProgressDialog steps(QString(), QString(), 0, 0, this);
    // Blocks input to the application's other windows while the run holds this thread. The range 0
    // to 0 makes the bar a busy sign without a percentage, and the zero duration drops Qt's usual
    // wait before showing it.
    steps.setWindowModality(Qt::ApplicationModal);
    steps.setCancelButton(nullptr);
    steps.setMinimumDuration(0);
    steps.show();
    // Declared after the progress box because its callbacks refer to that box: locals are
    // destroyed in reverse order, so the context goes first. It must not be kept beyond this call.
    trades::ImportContext ctx = sessionContext();
    ctx.parent = this;
    ctx.status = [this, &steps](const QString& caption) {
        ui_->Label8->setText(caption);
        ui_->Label8->repaint();
        steps.setLabelText(caption);
        // Lets the caption and the box redraw while the run occupies the thread. User input is
        // held back, so a click cannot start a second import from inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The count goes to "Imported" alone (not the kit's progress box): nothing may stand over the
    // run's questions.
    ctx.imported = [this](qint64 n) { ui_->Text4->setText(QString::number(n)); };
    // A question shows over the window as it stands: the broker's name beside "Broker Code", not
    // the step the run stopped at to ask.
    ctx.beforeQuestion = [this, &steps] {
        // The box is modal and would stand in the way of the question, so it is closed first.
        steps.close();
        ui_->Label8->setText(common::GetPartyName(ui_->Text3->text().trimmed()));
    };

    // Whatever ends the run, the caption beside "Broker Code" shows the broker's name again, not
    // the last step the run went through.
    struct NameBack {
        FrmFAndOTradeImport* w;
        ~NameBack() {
            // Runs on a normal return and when the import throws. The guard matters because an
            // exception leaving a destructor ends the program.
            kit::guarded(w, [this] { w->ui_->Label8->setText(common::GetPartyName(w->ui_->Text3->text().trimmed())); });
        }
    } nameBack{this};
    const trades::TradeImportResult r = trades::runTradeImport(ctx, f, ui_->Text3, ui_->TxtFileName);
    steps.close();
    // After Cancel nothing was imported, whatever the file held.
    if (!r.committed) ui_->Text4->setText(QStringLiteral("0"));
    else if (r.imported >= 0) ui_->Text4->setText(QString::number(r.imported));
    // A negative count means there is no figure to show and the box keeps its text; for the
    // imported count above, that is the last number the callback wrote.
    if (r.rejected >= 0) ui_->Text5->setText(QString::number(r.rejected));
    QList<QStringList> rows;
    // The values follow the headings set in the constructor: code, name, original client id,
    // status.
    for (const trades::ProblemClient& p : r.problems) rows << QStringList{p.clientCode, p.name, p.orgClientId, p.status};
    kit::GridSpec spec;
    spec.readOnly = true;
    kit::fillGrid(ui_->grdProblems, rows, spec);
    // The notes are read from the same context the run was given, and are shown one by one after
    // the counts and the grid are filled.
    for (const trades::Note& n : ctx.notes) ui::message(this, n.title, n.text, ui::Icon::Information);
    // The window was disabled during the run and lost its focus; Esc and Enter need it back.
    QTimer::singleShot(0, this, [this] {
        window()->activateWindow();  // from the progress box, now closed
        // Focus already inside this window is left where it is. With no focus widget at all the
        // test is false too, and the import button gets the focus.
        if (!isAncestorOf(QApplication::focusWidget())) ui_->cmdImport->setFocus();
    });
}
