/*
 * Drives a bill window whose differences come from a BillWindowSpec: control names, bill type,
 * messages and optional features. wire() fills the lists and connects the controls; after that a
 * command checks the trade date, builds a request from the controls and has prepareBill run it,
 * then views, exports, prints or mails the result. The print tag setting lives in the shared
 * session, so request() writes it again before the statement is built.
 */
#include "reports/bills/bill_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "reports/bills/bill_runs.h"
#include "common/output/client_run_progress.h"
#include "reports/bills/output_menu.h"

namespace bills {

namespace {
const QString kValidate = QStringLiteral("Validate");
}

// The text format has to match the one expiryOfMonth parses, because that function works on this
// list.
QStringList expiryDates() {
    const report::Data d = report::query(
        common::session().Con1,
        QStringLiteral("SELECT DISTINCT EXPIRYDATE FROM %1.CONTRACTS WHERE EXPIRYDATE IS NOT NULL ORDER BY EXPIRYDATE DESC")
            .arg(common::session().user));
    QStringList out;
    for (const QVariantList& r : d.rows) out << report::formatValue(r.value(0), QStringLiteral("dd-MM-yyyy"));
    return out;
}

QString expiryOfMonth(const QStringList& dates, const QDate& today) {
    QDate best;
    for (const QString& t : dates) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
        // The earliest expiry in today's month wins, even if it has passed: with the 7th and the
        // 28th listed, the 10th still gives the 7th. Text that does not parse yields an invalid
        // date and is not chosen.
        if (d.year() == today.year() && d.month() == today.month() && (!best.isValid() || d < best)) best = d;
    }
    return best.isValid() ? best.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

BillWindow::BillWindow(const BillWindowSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {}

BillWindow::~BillWindow() { removeWindowFile(QLatin1String(spec_.windowName)); }

// Gives null for a null name, for an absent control and for one of another type. Callers use this
// to test for optional controls and to tell which kind of trade date control a window has.
template <class T>
T* BillWindow::control(const char* name) const {
    return name ? findChild<T*>(QLatin1String(name)) : nullptr;
}

QString BillWindow::tradeDate() const {
    if (auto* list = control<QComboBox>(spec_.tradeDate)) return list->currentText();
    return control<QLineEdit>(spec_.tradeDate)->text();
}

bool BillWindow::formatOne() const {
    auto* option = control<QRadioButton>(spec_.formatOne);
    return option && option->isChecked();
}

// Call it after the child controls have been created, since they are looked up by object name, and
// once, since a second call would add list entries and connections again.
void BillWindow::wire() {
    auto* first = control<QLineEdit>(spec_.clientFirst);
    auto* last = control<QLineEdit>(spec_.clientLast);
    kit::guarded(this, [this] {
        if (auto* list = control<QComboBox>(spec_.tradeDate)) {
            const QStringList dates = expiryDates();
            list->addItems(dates);
            // With no expiry this month the search gives -1, which clears the selection;
            // tradeDate() is then empty and tradeDateGiven() can stop the command.
            list->setCurrentIndex(static_cast<int>(dates.indexOf(expiryOfMonth(dates, kit::today()))));
        } else if (auto* box = control<kit::DateBox>(spec_.tradeDate)) {
            box->setToday();
        }
        auto* branch = control<QComboBox>(spec_.branch);
        // The blank first entry lets the branch stay unset, in which case filters() passes an
        // empty text.
        branch->addItem(QString());
        common::FillBranchCombo(branch);
        auto* sub = control<QComboBox>(spec_.subBranch);
        sub->addItem(QString());
        common::FillSubBranchCombo(sub);
        if (auto* group = findChild<QComboBox*>(QStringLiteral("Combo3"))) {
            group->addItem(QString());
            common::FillGroupClientCombo(group);
        }
        kit::fillExchanges(control<QComboBox>(spec_.exchange), QStringLiteral("NFO"));
    });
    kit::showCode(control<QComboBox>(spec_.exchange), common::session().exchange);
    if (auto* box = control<QLineEdit>(spec_.tradeDate)) kit::selectAllOnFocus(box);
    kit::selectAllOnFocus(first);
    kit::selectAllOnFocus(last);
    // Leaving the first code upper-cases it and, if the client exists, copies it to the last code:
    // "ab1" becomes AB1 in both. This replaces a last code entered earlier, so a range is entered
    // first to last. An empty code leaves the last one as it is.
    kit::onFocusOut(first, [this, first, last] {
        first->setText(first->text().toUpper());
        kit::guarded(this, [first, last] {
            if (first->text().isEmpty()) return;
            if (!common::PartyExists(first->text()))
                throw kit::Refusal(kValidate, QStringLiteral("Invalid Client Code!"), ui::Icon::Information, first);
            last->setText(first->text());
        });
    });
    kit::onFocusOut(last, [this, last] {
        last->setText(last->text().toUpper());
        // An empty last code is accepted here. An unknown one is refused with a message or, where
        // the spec asks for none, by putting the focus back.
        if (last->text().isEmpty() || common::PartyExists(last->text())) return;
        if (spec_.lastClientMessage)
            kit::guarded(this, [last] {
                throw kit::Refusal(kValidate, QStringLiteral("Invalid Client Code!"), ui::Icon::Information, last);
            });
        else
            last->setFocus();
    });
    kit::enterMovesNext(this);

    auto* printTag = findChild<QCheckBox*>(QStringLiteral("Check2"));
    connect(printTag, &QCheckBox::clicked, this, [](bool on) { common::session().ConsiderPrintTag = on; });
    auto helpClient = [this, first, last] {
        // The menu item uses this handler too and is not disabled along with the button, so the
        // check is needed here.
        if (!spec_.clientHelpOpens || !kit::hasOpener(QStringLiteral("clienthelp"))) return;
        kit::guarded(this, [this, first, last] {
            const QString code = kit::pickedField(kit::openByName(QStringLiteral("clienthelp"), this), QStringLiteral("Client"));
            first->setText(code);
            last->setText(code);
        });
    };
    auto* help = control<QPushButton>(spec_.clientHelp);
    kit::pictureButton(help, QStyle::SP_FileDialogContentsView);
    help->setEnabled(spec_.clientHelpOpens && kit::hasOpener(QStringLiteral("clienthelp")));
    connect(help, &QPushButton::clicked, this, helpClient);

    auto* exitButton = control<QPushButton>(spec_.exit);
    connect(control<QPushButton>(spec_.view), &QPushButton::clicked, this, &BillWindow::View_Click);
    connect(control<QPushButton>(spec_.dosPrint), &QPushButton::clicked, this, &BillWindow::DosPrint_Click);
    connect(control<QPushButton>(spec_.exportButton), &QPushButton::clicked, this, &BillWindow::Export_Click);
    // Unlike view, print and export, mail may be absent from a window.
    if (auto* mail = control<QPushButton>(spec_.mail)) connect(mail, &QPushButton::clicked, this, &BillWindow::Mail_Click);
    connect(exitButton, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    if (spec_.escapeCloses) kit::escapeClicks(this, exitButton);

    if (spec_.scripHelpKey)
        kit::onKey(this, QKeySequence(Qt::Key_F2), [this] {
            if (kit::hasOpener(QStringLiteral("frmscriphelp")))
                kit::guarded(this, [this] { kit::openByName(QStringLiteral("frmscriphelp"), this, {{QStringLiteral("modeless"), true}}); });
        });

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    QAction* full = kit::addItem(this, options, QStringLiteral("mnuFullScreen"), QStringLiteral("Full Screen"),
                                 QKeySequence(Qt::CTRL | Qt::Key_F), {});
    full->setCheckable(true);
    connect(full, &QAction::toggled, this, [this](bool on) { on ? showMaximized() : showNormal(); });
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"),
                 spec_.clientHelpOpens ? QKeySequence(Qt::Key_F3) : QKeySequence(), helpClient);
    bills::addOutputItems(
        this, options, [this] { View_Click(); }, [this] { DosPrint_Click(); }, [this] { Export_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
}

// A window's bill covers one day, so both dates are the same. tradeBook is not set and keeps the
// default of BillFilters.
BillFilters BillWindow::filters() const {
    BillFilters f;
    f.billType = QLatin1String(spec_.billType);
    f.dateFrom = f.dateTo = tradeDate();
    f.branch = control<QComboBox>(spec_.branch)->currentText();
    f.clientFrom = control<QLineEdit>(spec_.clientFirst)->text();
    f.clientTo = control<QLineEdit>(spec_.clientLast)->text();
    f.exchange = control<QComboBox>(spec_.exchange)->currentText();
    f.subBranch = control<QComboBox>(spec_.subBranch)->currentText();
    return f;
}

common::ReportRequest BillWindow::request() const {
    // Each statement follows this window's own "Consider Print Tag".
    common::session().ConsiderPrintTag = findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked();
    // Must follow the assignment above, because billRequest builds the SQL at once.
    return billRequest(filters(), false, formatOne());
}

bool BillWindow::tradeDateGiven() {
    if (!spec_.needsTradeDate || !tradeDate().isEmpty()) return true;
    // Puts the user in the empty field without a message; a window whose spec does not need the
    // date runs with an empty one.
    findChild<QWidget*>(QLatin1String(spec_.tradeDate))->setFocus();
    return false;
}

void BillWindow::View_Click() {
    if (!tradeDateGiven()) return;
    kit::runAction(this, [this] {
        bills::viewPrepared(this, prepareBill(request()), QLatin1String(spec_.viewerCaption));
    });
}

void BillWindow::Export_Click() {
    if (!tradeDateGiven()) return;
    // Format-I without a first client ends here with no message where the spec demands one; View
    // has no such test.
    if (spec_.formatOneNeedsClient && formatOne() && control<QLineEdit>(spec_.clientFirst)->text().isEmpty()) return;
    const bool done = kit::runAction(this, [this] { exportBill(prepareBill(request()), common::FileKind::Text); });
    if (done) ui::message(this, spec_.exportTitle, spec_.exportMessage, ui::Icon::None);
}

void BillWindow::DosPrint_Click() {
    if (!tradeDateGiven()) return;
    if (spec_.formatOneNeedsClient && formatOne() && control<QLineEdit>(spec_.clientFirst)->text().isEmpty()) return;
    kit::runAction(this, [this] {
        // The file has to be complete before the script starts; if preparing or writing it throws,
        // the script is not started.
        exportBill(prepareBill(request()), common::FileKind::Text);
        common::StartPrintScript(QStringLiteral("print"),
                                 spec_.printScriptArgument
                                     ? common::session().BRANCHNAME + QLatin1String(spec_.windowName) + QStringLiteral(".TXT")
                                     : QString());
    });
}

void BillWindow::Mail_Click() {
    QString report;
    const bool done = kit::runAction(this, [this, &report] {
        const QString date = tradeDate();
        BillMail mail;
        mail.filePrefix = spec_.mailFilePrefix;
        auto subject = spec_.mailSubject;
        mail.subject = [subject, date](const QString& client) { return subject(date, client); };
        // With an empty text mail.body stays unset, and mailBills then sends the file without a
        // body.
        if (!spec_.mailBody.isEmpty()) {
            const QString body = spec_.mailBody;
            mail.body = [body](const QString&) { return body; };
        }
        const common::PreparedReport bill = prepareBill(request());
        // Created after the query, so a failing statement ends the action before this progress
        // object exists.
        common::ClientRunProgress progress(this, QStringLiteral("E-Mail"));
        report = common::mailRunReport(mailBills(bill, mail, &progress), spec_.mailSuccess);
    });
    if (done) ui::message(this, QStringLiteral("Message"), report, ui::Icon::Information);
}

}  // namespace bills
