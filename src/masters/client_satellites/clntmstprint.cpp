/*
 * Collects the filters of a client listing from one dialog and turns them into a single report
 * request that is viewed, printed to a text file or exported. The constructor wires keys, menu and
 * leave checks and presets the dates; showclient() reads the boxes afresh at each request, so
 * View, DosPrint and Export work from the same filters. A code box is checked against the client
 * master when it is left, and the sub-branch list is read again for the branch in Combo2.
 */
#include "masters/client_satellites/clntmstprint.h"

#include <QDir>
#include <QMenu>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "masters/client_satellites/client_lists.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_clntmstprint.h"

using namespace satellites;

namespace {
// Strips apostrophes as they are typed or pasted, so O'NEIL becomes ONEIL. The handler hangs on
// textEdited, which setText does not raise, so writing the cleaned text back starts no second
// round; text the program sets passes through unchanged.
void dropApostrophes(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (t.contains(QLatin1Char('\''))) box->setText(QString(t).remove(QLatin1Char('\'')));
    });
}
}  // namespace

clntmstprint::clntmstprint(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::clntmstprint>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_chelp"), QStringLiteral("Client Help"), Qt::Key_F3, [this] { clientHelp(); });
    kit::addItem(this, options, QStringLiteral("m_view"), QStringLiteral("View"), Qt::Key_F11, [this] { View(); });
    kit::addItem(this, options, QStringLiteral("m_print"), QStringLiteral("Dos Print"), Qt::Key_F12, [this] { DosPrint(); });
    kit::addItem(this, options, QStringLiteral("m_export"), QStringLiteral("Export"), Qt::Key_F7, [this] { Export(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2}) {
        ui::typeCapitals(box);
        dropApostrophes(box);
        kit::selectAllOnFocus(box);
    }
    ui::typeCapitals(ui_->Text3);
    ui::typeCapitals(ui_->Combo1->lineEdit());
    ui::typeCapitals(ui_->Combo2->lineEdit());
    kit::onFocusOut(ui_->Text1, [this] { codeLeft(ui_->Text1, true); });
    kit::onFocusOut(ui_->Text2, [this] { codeLeft(ui_->Text2, false); });
    kit::checkDateOnLeave(ui_->Text4);
    kit::checkDateOnLeave(ui_->Text5);
    // A pick from the list raises activated, while a branch typed by hand is noticed only when the
    // box is left, so both lead to the same refill.
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { fillSubBranches(); });
    kit::onFocusOut(ui_->Combo2, [this] { fillSubBranches(); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { clientHelp(); });
    ui_->Command1->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { View(); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { DosPrint(); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    kit::guarded(this, [this] {
        ui_->Combo2->addItems(branchCodes());
        // Adding items to an empty combo box selects the first one, so the choice is taken back
        // here; otherwise the first branch would filter the report unasked.
        ui_->Combo2->setCurrentIndex(-1);
        ui_->Combo2->setEditText({});
        ui_->Combo1->setEditText({});
        ui_->Text4->setText(common::dateText(common::session().FinYearFrom));
        ui_->Text5->setText(common::dateText(common::session().FinYearTo));
    });
    ui_->Text1->setFocus();
}

clntmstprint::~clntmstprint() = default;

void clntmstprint::open(QWidget* parent) { kit::open<clntmstprint>(parent, kit::modal); }

void clntmstprint::clientHelp() {
    if (!kit::hasOpener(QStringLiteral("clienthelp"))) return;
    kit::runAction(this, [this] {
        const QVariant picked = kit::openByName(QStringLiteral("clienthelp"), this);
        ui_->Text1->setText(kit::pickedField(picked, QStringLiteral("Client")));
        // Both ends of the range take the picked code, which narrows the report to that one client
        // until an end is changed.
        ui_->Text2->setText(ui_->Text1->text());
    });
}

// An empty box passes, so an end of the range may stay open. A known code in the first box is
// copied over the second: leaving Text1 with A100 makes the range A100 to A100, and a wider one is
// entered in Text2 afterwards. An unknown code is reported and the focus goes back to the box.
void clntmstprint::codeLeft(QLineEdit* box, bool copyToSecond) {
    if (box->text().isEmpty()) return;
    kit::guarded(this, [&] {
        if (common::PartyExists(box->text())) {
            if (copyToSecond) ui_->Text2->setText(box->text());
            return;
        }
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
        box->setFocus();
    });
}

void clntmstprint::fillSubBranches() {
    kit::guarded(this, [this] {
        // Each refill ends with no sub-branch chosen, so the sub-branch is picked after the
        // branch.
        ui_->Combo3->clear();
        db::Query q(common::session().Con1,
                    QStringLiteral("SELECT SUBCODE FROM %1 WHERE MAINCODE = ?").arg(common::session().table(QStringLiteral("BRANCHMST_SUB"))),
                    {ui_->Combo2->currentText()});
        while (q.next()) ui_->Combo3->addItem(q.text(0));
        ui_->Combo3->setCurrentIndex(-1);
        ui_->Combo3->setEditText({});
    });
}

common::ReportRequest clntmstprint::showclient() const {
    ClientPrintFilter f;
    f.detail = ui_->Option1->isChecked();
    f.codeFrom = ui_->Text1->text();
    f.codeTo = ui_->Text2->text();
    f.branch = ui_->Combo2->currentText();
    f.subBranch = ui_->Combo3->currentText();
    f.group = ui_->Text3->text();
    f.station = ui_->Combo1->currentText();
    f.dateFrom = ui_->Text4->text();
    f.dateTo = ui_->Text5->text();
    return clientPrintRequest(f);
}

bool clntmstprint::View() {
    return kit::guarded(this, [this] {
        // The request is built even when showViewer is false, so a test still runs showclient and
        // gets its outcome as the result.
        const common::ReportRequest r = showclient();
        if (showViewer) kit::ShowReport(r, QStringLiteral("Client Detail Report "), true, this);
    });
}

bool clntmstprint::Export() {
    return kit::runAction(this, [this] { common::ExportReport(showclient(), common::ExportFormat::PaginatedText, 60, 12, false); });
}

bool clntmstprint::DosPrint() {
    return kit::runAction(this, [this] {
        common::DosPrint(showclient(), 60, 12, false, QDir(files::programFolder()).filePath(QStringLiteral("report.txt")));
    });
}
