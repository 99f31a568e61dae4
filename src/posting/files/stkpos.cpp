/*
 * Turns the choices in the window into one StockRequest and hands the report built from it to the
 * viewer, to a text export or to the print script. The three outputs are chained: DosPrint calls
 * stock_export, which calls View, so printing also refreshes the report on screen. Each of them
 * reads the boxes afresh through request(), and a blank date stops all three without a message.
 */
#include "posting/files/stkpos.h"

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "ui_stkpos.h"

using namespace posting;

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
}  // namespace

// The slots are wrapped so that a click or a focus change runs its work through kit::guarded or
// kit::runAction. Option1 is ticked at the start, and since request() looks at Option2 alone, the
// window opens on the plain position report.
stkpos::stkpos(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::stkpos>()) {
    ui_->setupUi(this);
    ui_->Combo1->setEditText(QStringLiteral("NCDEX"));
    ui_->Option1->setChecked(true);
    kit::guarded(this, [this] { ui_->Text1->setToday(); });
    kit::enterMovesNext(this);
    // Client codes are capitals; leaving a code shows its name.
    connect(ui_->Text2, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText does not emit textEdited, so this rewrite cannot call the slot again. The
        // comparison leaves text already in capitals alone, which keeps the cursor where the user
        // is typing.
        if (t != t.toUpper()) ui_->Text2->setText(t.toUpper());
        if (t.isEmpty()) ui_->Text3->clear();
    });
    kit::onFocusOut(ui_->Text2, [this] {
        kit::guarded(this, [this] {
            const QString code = ui_->Text2->text().trimmed();
            if (code.isEmpty()) return;
            if (!common::PartyExists(code)) {
                ui::message(this, QString(), QStringLiteral("Client Code Doesn't Exist"), ui::Icon::Information);
                return;
            }
            ui_->Text3->setText(common::GetPartyName(code));
        });
    });
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QVariant chosen = kit::openByName(kClientHelp, this);
            // A pick without a client code leaves both boxes as they were.
            if (kit::pickedField(chosen, QStringLiteral("Client")).isEmpty()) return;
            ui_->Text2->setText(kit::pickedField(chosen, QStringLiteral("Client")));
            ui_->Text3->setText(kit::pickedField(chosen, QStringLiteral("v_name")));
        });
    });
    connect(ui_->Command6, &QToolButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            if (const auto chosen = symbolhelp::pick(this)) ui_->Text4->setText(chosen->symbol);
        });
    });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { View(); }); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { DosPrint(); }); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { stock_export(); }); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command5);
}

stkpos::~stkpos() = default;

stkpos* stkpos::open(QWidget* parent) { return kit::open<stkpos>(parent, kit::modeless); }

// Client and symbol go out as typed; stockReport trims them and treats blanks as no filter.
StockRequest stkpos::request() const {
    StockRequest r;
    r.onDate = common::dateOf(ui_->Text1->text());
    r.exchange = ui_->Combo1->currentText();
    r.client = ui_->Text2->text();
    r.symbol = ui_->Text4->text();
    r.mismatch = ui_->Option2->isChecked();
    r.differenceOnly = ui_->Check1->isChecked();
    return r;
}

void stkpos::View() {
    if (ui_->Text1->text().trimmed().isEmpty()) return;
    const common::PreparedReport p = common::PrepareReport(stockReport(common::session().user, request()));
    ui_->crv->setReportSource(p.def, p.data);
    ui_->crv->viewReport();
}

// An empty result means the date box was blank and nothing was exported; DosPrint relies on that
// to skip the script.
QString stkpos::stock_export() {
    if (ui_->Text1->text().trimmed().isEmpty()) return QString();
    View();
    return common::ExportReport(stockReport(common::session().user, request()), common::ExportFormat::PaginatedText, 60, 12, false);
}

void stkpos::DosPrint() {
    const QString path = stock_export();
    // The script is handed the file that was written.
    if (!path.isEmpty()) common::StartPrintScript(QStringLiteral("print"), path);
}
