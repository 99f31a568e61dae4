/*
 * Produces the stock valuation report and posts or deletes pledge charges for a period. View,
 * stockval_export and DosPrint all build their report through showstockval, which turns the boxes
 * into one request, so the three outputs rest on the same choices. setMode switches between a
 * valuation on one date and one over a period, and enables the boxes that go with each. Posting
 * and Deletion read the period boxes directly and call the collateral functions themselves.
 */
#include "holdings/collateral/Secvalue.h"

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "holdings/collateral/frmscriphelp.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Secvalue.h"

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
const QString kBranchHelp = QStringLiteral("branchhelp");
const QString kValidate = QStringLiteral("Validate");
}  // namespace

Secvalue::Secvalue(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Secvalue>()) {
    ui_->setupUi(this);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text5, ui_->Text6}) ui::typeCapitals(box);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4}) kit::selectAllOnFocus(box);

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    // Menu items click the buttons instead of calling the methods, so both ways run the same
    // handler. A click on a disabled button does nothing, which keeps F3 and F5 quiet when no
    // opener is registered.
    const auto item = [&](const char* name, const char* caption, QKeySequence key, std::function<void()> act) {
        kit::addItem(this, options, QLatin1String(name), QLatin1String(caption), key, std::move(act));
    };
    item("mnuClientHelp", "Client Help", QKeySequence(Qt::Key_F3), [this] { ui_->Command1->click(); });
    item("mnuScripHelp", "Scrip Help", QKeySequence(Qt::Key_F4), [this] { ui_->Command2->click(); });
    item("mnuBranchHelp", "Branch Help", QKeySequence(Qt::Key_F5), [this] { ui_->Command3->click(); });
    item("mnuView", "View", QKeySequence(Qt::Key_F11), [this] { ui_->Command4->click(); });
    item("mnuDosPrint", "Dos Print", QKeySequence(Qt::Key_F12), [this] { ui_->Command5->click(); });
    item("mnuExport", "Export", QKeySequence(Qt::Key_F7), [this] { ui_->Command6->click(); });
    item("mnuExit", "Exit", {}, [this] { kit::closeWindow(this); });

    kit::guarded(this, [this] {
        ui_->Text3->setToday();
        ui_->Text4->setToday();
        // The blank entry lets the report run without a group: it is selected at the start, and
        // showstockval then passes an empty text.
        ui_->Combo1->addItem(QString());
        common::FillGroupClientCombo(ui_->Combo1);
        ui_->Combo1->setCurrentIndex(0);
        // The control code from PARA is only a starting value. Posting takes whatever Text9 holds
        // when it runs.
        const QVariant control = db::scalar(common::session().Con1,
                                            QStringLiteral("SELECT SECCONTROL FROM %1 LIMIT 1").arg(common::session().table(QStringLiteral("PARA"))));
        ui_->Text9->setText(control.toString());
    });
    ui_->Text1->clear();
    ui_->Text2->clear();
    // The window starts in the one-date mode. This keeps the date just put into Text3, because
    // setMode(true) clears only the period boxes.
    setMode(true);
    // Coming back to this mode sets the end of the financial year, while a newly opened window
    // shows today.
    connect(ui_->Option1, &QRadioButton::clicked, this, [this] {
        setMode(true);
        ui_->Text3->setDate(common::session().FinYearTo);
    });
    connect(ui_->Option2, &QRadioButton::clicked, this, [this] {
        setMode(false);
        ui_->Text1->setDate(common::session().FinYearFrom);
        ui_->Text2->setDate(common::session().FinYearTo);
        kit::guarded(this, [this] { ui_->Text4->setToday(); });
    });
    // Only the client-wise detail carries the financial balance.
    for (QRadioButton* kind : {ui_->Option4, ui_->Option5, ui_->Option6})
        connect(kind, &QRadioButton::clicked, this, [this] { ui_->Check5->setChecked(false); });

    // Leaving the From client tidies the code, so " ab1 " becomes "AB1", and copies a known one
    // into the To box. One client is thus the default range, and a wider range needs the To code
    // typed afterwards. An empty From leaves To alone.
    kit::onFocusOut(ui_->Text5, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->Text5->text().trimmed().toUpper();
            if (code.isEmpty()) return;
            ui_->Text5->setText(code);
            if (!common::PartyExists(code)) {
                ui::message(this, kValidate, QStringLiteral("Invalid Client!"), ui::Icon::Information);
                ui_->Text5->setFocus();
                return;
            }
            ui_->Text6->setText(code);
        });
    });
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            if (!kit::hasOpener(kClientHelp)) return;
            const QString code = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
            // A pick sets both ends of the range, since setText from code does not run the
            // focus-out check that would copy it.
            ui_->Text5->setText(code);
            ui_->Text6->setText(code);
        });
    });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        // The code is taken from the value pick returns, not from the picker's statics.
        kit::guarded(this, [this] { ui_->Text7->setText(kit::pickedField(frmscriphelp::pick(this), QStringLiteral("s_code"))); });
    });
    ui_->Command3->setEnabled(kit::hasOpener(kBranchHelp));
    connect(ui_->Command3, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            if (!kit::hasOpener(kBranchHelp)) return;
            ui_->Text8->setText(kit::pickedField(kit::openByName(kBranchHelp, this), QStringLiteral("branch")));
        });
    });
    // View and DosPrint can throw a kit::Refusal, for example on an invalid date, so they have to
    // be started inside runAction.
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { View(); }); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { DosPrint(); }); });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        if (kit::runAction(this, [this] { stockval_export(); }))
            ui::message(this, QStringLiteral("Information"), QStringLiteral("Stock Valuation Report Exported"), ui::Icon::Information);
    });
    connect(ui_->Command7, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command7);
    // Connected without a wrapper because Posting and Deletion call runAction themselves and need
    // its result.
    connect(ui_->Command9, &QPushButton::clicked, this, &Secvalue::Posting);
    connect(ui_->Command10, &QPushButton::clicked, this, &Secvalue::Deletion);
}

Secvalue::~Secvalue() = default;

Secvalue* Secvalue::open(QWidget* parent) { return kit::open<Secvalue>(parent, kit::modeless); }

// Clears the date boxes of the mode being left, so no old date stays behind in a disabled box.
// Frame4 and the control code belong to the period mode only.
void Secvalue::setMode(bool asOn) {
    ui_->Text1->setEnabled(!asOn);
    ui_->Text2->setEnabled(!asOn);
    ui_->Text3->setEnabled(asOn);
    if (asOn) {
        ui_->Text1->clear();
        ui_->Text2->clear();
    } else {
        ui_->Text3->clear();
    }
    ui_->Frame4->setEnabled(!asOn);
    ui_->Text9->setEnabled(!asOn);
}

common::ReportRequest Secvalue::showstockval() const {
    collateral::StockValRequest r;
    r.asOn = ui_->Option1->isChecked();
    // Stops the report with a message when a date is needed and not valid. It is called only for
    // the boxes of the current mode, because setMode has cleared the others and they would be
    // refused.
    const auto dateOf = [](const kit::DateBox* box) {
        const QDate d = box->date();
        if (!d.isValid()) throw kit::Refusal(kValidate, QStringLiteral("Invalid Date"), ui::Icon::Information);
        return d;
    };
    if (r.asOn) {
        r.asOnDate = dateOf(ui_->Text3);
        // The single date fills both texts, so a reader of the request finds a from and a to in
        // either mode.
        r.fromText = r.toText = ui_->Text3->text();
    } else {
        r.from = dateOf(ui_->Text1);
        r.to = dateOf(ui_->Text2);
        r.fromText = ui_->Text1->text();
        r.toText = ui_->Text2->text();
    }
    r.useSettRates = ui_->Check1->isChecked();
    r.closRateText = ui_->Text4->text();
    // The rate date is checked only when settlement rates are asked for; a bad date in an unused
    // box does not block the report.
    if (r.useSettRates) r.closRateDate = dateOf(ui_->Text4);
    r.clientFrom = ui_->Text5->text();
    r.clientTo = ui_->Text6->text();
    r.scrip = ui_->Text7->text();
    r.branch = ui_->Text8->text();
    r.group = ui_->Combo1->currentText();
    // Option6 is not tested by name: if none of the three is checked, the kind is
    // ClientSummarized. The sign below works the same way and ends at Both.
    r.kind = ui_->Option3->isChecked()   ? collateral::StockKind::ClientScrip
             : ui_->Option4->isChecked() ? collateral::StockKind::ScripSummarized
             : ui_->Option5->isChecked() ? collateral::StockKind::ScripClient
                                         : collateral::StockKind::ClientSummarized;
    r.sign = ui_->Option7->isChecked() ? collateral::StockSign::Positive
             : ui_->Option8->isChecked() ? collateral::StockSign::Negative
                                         : collateral::StockSign::Both;
    r.show100LessVar = ui_->Check2->isChecked();
    r.excludeElm = ui_->Check3->isChecked();
    r.memVarZero = ui_->Check4->isChecked();
    r.includeFinBal = ui_->Check5->isChecked();
    return collateral::showstockval(r);
}

void Secvalue::View() {
    // The codes are checked here too, since F11 can start the view while the cursor is still in
    // Text5 and no focus-out has run, and Text6 has no check of its own. Empty boxes pass.
    for (QLineEdit* box : {ui_->Text5, ui_->Text6}) {
        const QString code = box->text().trimmed();
        if (!code.isEmpty() && !common::PartyExists(code))
            throw kit::Refusal(kValidate, QStringLiteral("Invalid Client Code!"), ui::Icon::Information, box);
    }
    kit::ShowReport(showstockval(), QStringLiteral("Stock Value Report"), true, this);
}

QString Secvalue::stockval_export() {
    return common::ExportReport(showstockval(), common::ExportFormat::PaginatedText, 60, 12, false);
}

void Secvalue::DosPrint() {
    // The branch name is joined to the file name without a separator, so a branch "HO" gives
    // "HOSecvalue.TXT".
    common::DosPrint(showstockval(), 60, 12, false, common::session().BRANCHNAME + QStringLiteral("Secvalue.TXT"));
}

void Secvalue::Posting() {
    collateral::PledgeRequest r;
    r.from = ui_->Text1->date();
    r.to = ui_->Text2->date();
    r.rate = ui_->Text11->text();
    r.mini = ui_->Text12->text();
    r.maxi = ui_->Text13->text();
    r.controlCode = ui_->Text9->text();
    r.useSettRates = ui_->Check1->isChecked();
    r.closRateDate = ui_->Text4->date();
    r.userId = common::session().LoginUserId;
    // The percentage is required only when the period is a single day: from the 5th to the 5th
    // with a blank rate is stopped, from the 1st to the 5th goes on. Two invalid dates compare
    // equal, so without the isValid test empty date boxes would bring up this message.
    if (r.from.isValid() && r.from == r.to && r.rate.trimmed().isEmpty()) {
        ui::message(this, QStringLiteral("Validation"), QStringLiteral(" % Should not be Blank "), ui::Icon::Information);
        ui_->Text11->setFocus();
        return;
    }
    collateral::PledgeResult result;
    if (!kit::runAction(this, [&] { result = collateral::postPledgeCharges(r); })) return;
    // The wording depends on pairs, but the list of unpriced items is added in both cases. With 3
    // pairs and A and B unpriced, the success text is followed by a second line ending in "A, B".
    QString text = result.pairs > 0 ? QStringLiteral("SuccessFully Posted") : QStringLiteral("Nothing was posted.");
    if (!result.unpriced.isEmpty())
        text += QStringLiteral("\nNot charged, no price: ") + result.unpriced.join(QStringLiteral(", "));
    ui::message(this, QStringLiteral("Message"), text, ui::Icon::Information);
}

void Secvalue::Deletion() {
    // Starts below zero so that only a count from deletePledgeCharges brings the message. A count
    // of 0 shows it too; a negative result stays silent.
    int removed = -1;
    if (!kit::runAction(this, [&] { removed = collateral::deletePledgeCharges(ui_->Text1->date(), ui_->Text2->date(), common::session().LoginUserId); }))
        return;
    if (removed >= 0) ui::message(this, QStringLiteral("Message"), QStringLiteral("Successfully Deleted Posting"), ui::Icon::Information);
}
