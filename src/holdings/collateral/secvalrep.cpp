/*
 * Connects the boxes of the valuation window to collateral::showval(). The constructor sets the
 * defaults, ties each code box to its name box and wires the buttons; View() and valexport() then
 * each build a fresh request from the boxes through showval() and hand it to the viewer or the
 * exporter. Nothing is kept between runs, so the report follows what the boxes hold at the click.
 */
#include "holdings/collateral/secvalrep.h"

#include <QRegularExpressionValidator>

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
#include "ui_secvalrep.h"

namespace {
// One name serves both the check that enables the help button and the call that opens the window,
// so the two cannot drift apart.
const QString kClientHelp = QStringLiteral("clienthelp");
}

secvalrep::secvalrep(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::secvalrep>()) {
    ui_->setupUi(this);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text3, ui_->Text5, ui_->Text9}) ui::typeCapitals(box);
    // Digits and the decimal point only.
    for (QLineEdit* box : {ui_->Text7, ui_->Text8})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
    for (QLineEdit* box : {ui_->Text3, ui_->Text5, ui_->Text7, ui_->Text8, ui_->Text9}) kit::selectAllOnFocus(box);
    const common::Session& s = common::session();
    ui_->Text1->setDate(s.FinYearFrom);
    ui_->Text2->setDate(s.FinYearTo);
    kit::guarded(this, [this] {
        db::Query q(common::session().Con1, QStringLiteral("SELECT DISTINCT GROUPID FROM %1").arg(common::session().table(QStringLiteral("ACGROUP"))));
        while (q.next()) ui_->Combo3->addItem(q.text(0));
        ui_->Combo3->addItem(QStringLiteral("All"));
        ui_->Combo3->setCurrentIndex(ui_->Combo3->count() - 1);
    });

    // Only an emptied code clears the name at once; a changed code gets its new name when the box
    // loses focus.
    connect(ui_->Text3, &QLineEdit::textChanged, this, [this](const QString& t) { if (t.isEmpty()) ui_->Text4->clear(); });
    connect(ui_->Text5, &QLineEdit::textChanged, this, [this](const QString& t) { if (t.isEmpty()) ui_->Text6->clear(); });
    kit::onFocusOut(ui_->Text3, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->Text3->text().trimmed();
            if (code.isEmpty()) return;
            if (!common::PartyExists(code)) {
                ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
                ui_->Text3->setFocus();
                return;
            }
            ui_->Text4->setText(common::GetPartyName(code));
        });
    });
    kit::onFocusOut(ui_->Text5, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->Text5->text().trimmed();
            // A refused code sends the focus back. An empty code that passes the check leaves the
            // name box alone, since the textChanged handler has cleared it already.
            if (!common::CheckScripCode(code, this)) ui_->Text5->setFocus();
            else if (!code.isEmpty()) ui_->Text6->setText(common::GetScripName(code));
        });
    });
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QVariant chosen = kit::openByName(kClientHelp, this);
            // The code is set before the name. In the other order, a code that turns empty would
            // fire the textChanged handler and wipe the name just written.
            ui_->Text3->setText(kit::pickedField(chosen, QStringLiteral("Client")));
            ui_->Text4->setText(kit::pickedField(chosen, QStringLiteral("v_name")));
        });
    });
    connect(ui_->Command2, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QVariant chosen = frmscriphelp::pick(this);
            ui_->Text5->setText(kit::pickedField(chosen, QStringLiteral("s_code")));
            ui_->Text6->setText(kit::pickedField(chosen, QStringLiteral("Scrip")));
        });
    });
    connect(ui_->CmdView, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { View(); }); });
    connect(ui_->CmdPrint, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { valexport(); }); });
    connect(ui_->CmdExport, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { valexport(); }); });
    connect(ui_->CmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->CmdExit);
}

// Defined here because the header only forward-declares Ui::secvalrep, and the unique_ptr needs
// the complete type to delete it.
secvalrep::~secvalrep() = default;

secvalrep* secvalrep::open(QWidget* parent) { return kit::open<secvalrep>(parent, kit::modeless); }

common::ReportRequest secvalrep::showval() const {
    collateral::ValRequest r;
    r.from = ui_->Text1->date();
    r.to = ui_->Text2->date();
    // Stops before any SQL is built. A From later than the To is not refused; it simply matches no
    // ledger rows.
    if (!r.from.isValid() || !r.to.isValid()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
    // The comparison is with the visible text of the box, so renaming that entry in the form would
    // turn each report scrip-wise.
    r.clientBasis = ui_->Combo1->currentText() == QLatin1String("Client");
    r.client = ui_->Text3->text();
    r.scrip = ui_->Text5->text();
    r.groupClient = ui_->Text9->text();
    // The boxes limit the characters, not the form of the number: "1.2.3" can be typed. The texts
    // go on as they are, and collateral::showval() turns them into numbers.
    r.scripVar = ui_->Text7->text();
    r.clientVar = ui_->Text8->text();
    return collateral::showval(r);
}

void secvalrep::View() { kit::ShowReport(showval(), QStringLiteral("Stock Value Report"), true, this); }

QString secvalrep::valexport() { return common::ExportReport(showval(), common::ExportFormat::PaginatedText, 60, 12, false); }
