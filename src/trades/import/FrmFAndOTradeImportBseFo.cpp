/*
 * Binds the form's controls to the shared import window and runs the BSE import on what the boxes
 * hold. Picking an exchange loads its broker code, member id, pro account and brokerage flag into
 * the boxes. runImport later reads the boxes and not those settings, so text typed over them
 * decides the run. Notes gathered during the import are shown after it, ahead of the result
 * message.
 */
#include "trades/import/FrmFAndOTradeImportBseFo.h"

#include <QApplication>
#include <QTimer>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/import/bse_trade_import.h"
#include "ui_FrmFAndOTradeImportBseFo.h"

FrmFAndOTradeImportBseFo::FrmFAndOTradeImportBseFo(QWidget* parent)
    : kit::ImportWindow(parent), ui_(std::make_unique<Ui::FrmFAndOTradeImportBseFo>()) {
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
    // The pro account is a client code, typed in capitals.
    ui::typeCapitals(ui_->Text2);
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this, [this] { exchangePicked(); });
    // The signal is connected after setupUi and bindImport, so a selection made by then went
    // unheard; this call loads the boxes for it.
    exchangePicked();
}

FrmFAndOTradeImportBseFo::~FrmFAndOTradeImportBseFo() = default;

FrmFAndOTradeImportBseFo* FrmFAndOTradeImportBseFo::open(QWidget* parent) {
    return kit::open<FrmFAndOTradeImportBseFo>(parent, kit::mdiChild);
}

void FrmFAndOTradeImportBseFo::exchangePicked() {
    kit::guarded(this, [this] {
        const trades::BseImportSettings s = trades::bseImportSettings(trades::ImportContext::fromSession(), ui_->Combo1->currentText());
        ui_->Text3->setText(s.brokerCode);
        ui_->Text6->setText(s.memberId);
        ui_->Text2->setText(s.proAccount);
        ui_->Check1->setChecked(s.brokerageOnImport);
    });
}

void FrmFAndOTradeImportBseFo::runImport(const std::function<void(qint64)>& /*progress*/) {
    trades::BseImportFields f;
    f.tradeDate = ui_->Text1->text();
    f.exchange = ui_->Combo1->currentText();
    f.fileName = ui_->TxtFileName->text().trimmed();
    f.brokerCode = ui_->Text3->text();
    f.memberId = ui_->Text6->text();
    f.proAccount = ui_->Text2->text();
    f.brokerage = ui_->Check1->isChecked();
    f.userIdWise = ui_->Check2->isChecked();

    trades::ImportContext ctx = trades::ImportContext::fromSession();
    ctx.parent = this;
    // The import holds this thread, so the caption is painted at once and pending events are let
    // through. User input is kept back, so a second click on Import does not start a run inside
    // this one.
    ctx.status = [this](const QString& caption) {
        ui_->Label8->setText(caption);
        ui_->Label8->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ctx.imported = [this](qint64 n) { ui_->Text4->setText(QString::number(n)); };
    const trades::BseImportResult r = trades::runBseTradeImport(ctx, f);
    ui_->Label8->clear();
    for (const trades::Note& n : ctx.notes) ui::message(this, n.title, n.text, ui::Icon::Information);
    ui::message(this, QStringLiteral("Message"), trades::bseImportMessage(r), ui::Icon::Information);
    // Deferred until control is back in the event loop. Focus goes to the Import button when no
    // child of this window has it.
    QTimer::singleShot(0, this, [this] {
        window()->activateWindow();
        if (!isAncestorOf(QApplication::focusWidget())) ui_->cmdImport->setFocus();
    });
}
