/*
 * Collects the filters of the clientwise portfolio and sends the result to a report view, a text
 * file, the print script or each client's mail. Each of these outputs reads the boxes anew through
 * options() and passes the same exposure function to the portfolio functions, so they select their
 * rows by the same rules. Menu items click the buttons instead of calling the methods, so a
 * shortcut and its button take one path. Client codes are checked when the focus leaves their
 * boxes.
 */
#include "reports/margin/frmportfolio.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/output/mail_output.h"
#include "common/output/report_output.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "masters/contracts/windows/conthelp.h"
#include "platform/files/text_files.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "reports/queries/report_queries.h"
#include "ui_frmportfolio.h"

using namespace reports::margin;

namespace {
// The help window is found by this name at run time; its button is disabled when no opener is
// known under it.
const QString kClientHelp = QStringLiteral("clienthelp");

// Spreads the options over the positional arguments of GetExposureQuery and has the form
// portfolioData and mailPortfolios expect. Several neighbouring arguments are texts, so two
// swapped ones would still compile.
common::SqlStatement exposure(const PortfolioOptions& o) {
    return reports::GetExposureQuery(o.asOn, o.priceDate, o.branch, o.clientFrom, o.clientTo, o.family, o.group, o.ownMember,
                                     o.excludeBranch, o.contract, o.strike, o.optionType, o.rateBasis, o.exchange);
}
}  // namespace

frmportfolio::frmportfolio(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::frmportfolio>()) {
    ui_->setupUi(this);
    kit::guarded(this, [this] { common::FillBranchCombo(ui_->Combo2); });
    // No branch is selected at the start, so options() passes an empty branch until the user picks
    // one.
    ui_->Combo2->setCurrentIndex(-1);
    ui_->Text1->setToday();
    ui_->Text2->setToday();
    kit::fillCodes(ui_->Combo1, {QStringLiteral("CA"), QStringLiteral("PA"), QStringLiteral("CE"), QStringLiteral("PE"), QStringLiteral("ALL")});
    kit::showCode(ui_->Combo1, QStringLiteral("ALL"));
    kit::fillExchanges(ui_->Combo4, QStringLiteral("NFO"));
    kit::showCode(ui_->Combo4, common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
    ui_->Option1->setChecked(true);
    ui_->Option6->setChecked(true);
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), ui_->Text6, ui_->Text4}) kit::selectAllOnFocus(box);
    for (QLineEdit* box : {ui_->Text6, ui_->Text4, ui_->Text3, ui_->Text5})
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            if (t != t.toUpper()) box->setText(t.toUpper());
        });
    // The price date takes the as-on date whenever it is entered.
    kit::onFocusIn(ui_->Text2, [this] { ui_->Text2->setText(ui_->Text1->text()); });
    connect(ui_->Text7, &QLineEdit::textEdited, this, [this](const QString& t) {
        // A lone "-" or "." may stand, being the start of "-5" or ".5". Other text that readNumber
        // does not accept empties the whole box, not just the last character.
        if (!t.isEmpty() && !common::readNumber(t) && t != QLatin1String("-") && t != QLatin1String(".")) ui_->Text7->clear();
    });
    for (QLineEdit* box : {ui_->Text6, ui_->Text4})
        kit::onFocusOut(box, [this, box] {
            kit::guarded(this, [this, box] {
                const QString code = box->text().trimmed();
                // An empty code is allowed and is passed on as an empty end of the client range.
                if (code.isEmpty()) return;
                if (!common::PartyExists(code))
                    throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, box);
                // Leaving the from box sets the to box to the same client, so a range is made by
                // changing Text4 afterwards. With A1 to B9 entered, passing through Text6 again
                // gives A1 to A1.
                if (box == ui_->Text6) ui_->Text4->setText(code);
            });
        });
    // A picked client fills both ends of the range, which limits the report to that client; an
    // empty pick changes neither.
    const auto clientHelp = [this] {
        const QString chosen = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
        if (!chosen.isEmpty()) {
            ui_->Text6->setText(chosen);
            ui_->Text4->setText(chosen);
        }
    };
    kit::pictureButton(ui_->cmdClientHelp, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->cmdContHelp, QStyle::SP_FileDialogContentsView);
    ui_->cmdClientHelp->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->cmdClientHelp, &QToolButton::clicked, this, clientHelp);
    connect(ui_->cmdContHelp, &QToolButton::clicked, this, [this] {
        if (const auto chosen = conthelp::pick(this, QDate())) ui_->Text5->setText(chosen->contract);
    });
    connect(ui_->cmdView, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { view(); }); });
    connect(ui_->cmdDosPrint, &QPushButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            // The text is written anew before the script starts, so it follows the current boxes
            // even when nothing was exported before.
            exportText();
            common::StartPrintScript(QStringLiteral("print"), QStringLiteral("report.TXT"));
        });
    });
    connect(ui_->cmdExport, &QPushButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            exportText();
            ui::message(this, QString(), QStringLiteral("File Exported"));
        });
    });
    connect(ui_->cmdEmail, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { email(); }); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QWidget::close);
    QMenu* menu = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, menu, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), QKeySequence(Qt::Key_F3), [this] {
        if (ui_->cmdClientHelp->isEnabled()) ui_->cmdClientHelp->click();
    });
    kit::addItem(this, menu, QStringLiteral("mnuView"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), [this] { ui_->cmdView->click(); });
    kit::addItem(this, menu, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), [this] { ui_->cmdDosPrint->click(); });
    kit::addItem(this, menu, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { ui_->cmdExport->click(); });
    kit::addItem(this, menu, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(), [this] { ui_->cmdExit->click(); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
}

frmportfolio::~frmportfolio() = default;

frmportfolio* frmportfolio::open(QWidget* parent) {
    return kit::openNew<frmportfolio>(parent, [] { return new frmportfolio; }, kit::modeless);
}

// Takes a snapshot of the boxes and checks nothing. The dates go on as the texts shown, not as
// QDate values.
PortfolioOptions frmportfolio::options() const {
    PortfolioOptions o;
    o.asOn = ui_->Text1->text();
    o.priceDate = ui_->Text2->text();
    o.branch = ui_->Combo2->currentText();
    o.excludeBranch = ui_->Check2->isChecked();
    o.clientFrom = ui_->Text6->text().trimmed();
    o.clientTo = ui_->Text4->text().trimmed();
    // Option2 gives "SLB" and Option3 "OPT"; otherwise, as with Option1 checked at the start, the
    // family is empty.
    o.family = ui_->Option2->isChecked() ? QStringLiteral("SLB") : ui_->Option3->isChecked() ? QStringLiteral("OPT") : QString();
    o.group = ui_->Text3->text().trimmed();
    o.ownMember = ui_->Check1->isChecked();
    o.contract = ui_->Text5->text().trimmed();
    o.strike = common::leadingNumber(ui_->Text7->text()).toDouble();
    o.optionType = ui_->Combo1->currentText();
    // The constructor checks Option6, so the basis starts as "SP"; choosing Option5 makes it "P".
    o.rateBasis = ui_->Option5->isChecked() ? QStringLiteral("P") : QStringLiteral("SP");
    o.exchange = ui_->Combo4->currentText();
    return o;
}

// Queries afresh on each call, with the same layout and data functions as the text export, so both
// show the same columns.
void frmportfolio::view() {
    kit::viewReport(this, portfolioLayout(), portfolioData(exposure, options()), QStringLiteral("Clientwise Portfolio "));
}

QString frmportfolio::exportText() {
    // The path is the same each time, so View's text counterpart for printing and for export share
    // one file.
    const QString path = files::programFile(QStringLiteral("report.txt"));
    writePortfolioText(portfolioData(exposure, options()), path);
    return path;
}

void frmportfolio::email() {
    // The fallback sender holds this object by reference, so it must live until mailPortfolios
    // returns and the sender must not be kept beyond this method.
    const common::MailRun mail;
    const reports::margin::SendFile sender =
        send ? send : [&mail](const QString& address, const QString& file, QString* error) {
            return mail.sendFile(address, file, QStringLiteral("Portfolio Report"), error);
        };
    // The run is judged by its list of failures alone: an empty list gives the success message,
    // otherwise each failed client gets a line such as "A1: reason".
    const QList<common::MailFailure> failed = mailPortfolios(exposure, options(), sender).failed;
    if (failed.isEmpty()) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Emailed Successfully"));
        return;
    }
    QStringList lines;
    for (const common::MailFailure& f : failed) lines << f.client + QStringLiteral(": ") + f.reason;
    ui::message(this, QStringLiteral("Message"),
                QStringLiteral("These portfolios were not mailed; their files are kept:\n") + lines.join(QLatin1Char('\n')), ui::Icon::Warning);
}
