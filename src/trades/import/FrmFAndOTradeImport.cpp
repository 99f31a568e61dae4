#include "trades/import/FrmFAndOTradeImport.h"

#include <QApplication>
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

trades::ImportContext sessionContext() { return trades::ImportContext::fromSession(); }
}  // namespace

FrmFAndOTradeImport::FrmFAndOTradeImport(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::FrmFAndOTradeImport>()) {
    ui_->setupUi(this);
    Controls c;
    c.file = ui_->txtFile;
    c.browse = ui_->cmdBrowse;
    c.fileFilter = QStringLiteral("Text files (*.txt);;Comma Files (*.csv);;All files (*)");
    c.date = ui_->txtTradeDate;
    c.exchange = ui_->cboExchange;
    c.records = ui_->txtImported;
    c.import = ui_->cmdImport;
    c.exit = ui_->cmdExit;
    bindImport(c);

    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtTradeDate);
    ui::typeCapitals(ui_->txtProCode);
    ui::typeCapitals(ui_->txtBrokerCode);
    kit::pictureButton(ui_->cmdBrokerHelp, QStyle::SP_FileDialogContentsView);
    ui_->cmdBrokerHelp->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->cmdBrokerHelp, &QPushButton::clicked, this, &FrmFAndOTradeImport::brokerHelp);
    kit::onKey(this, QKeySequence(Qt::Key_F3), [this] {
        if (ui_->cmdBrokerHelp->isEnabled()) brokerHelp();
    });
    kit::onFocusOut(ui_->txtTradeDate, [this] { tradeDateLeft(); });
    kit::onFocusOut(ui_->txtProCode, [this] { proCodeLeft(); });
    kit::onFocusOut(ui_->txtBrokerCode, [this] { brokerCodeLeft(); });
    connect(ui_->optFtp, &QRadioButton::toggled, this, [this](bool on) {
        if (on) kit::guarded(this, [this] { SetImpPath(); });
    });
    ui_->cboImportBasis->addItems({QStringLiteral("Actual Code"), QStringLiteral("Short Name")});
    ui_->cboImportBasis->setCurrentText(QStringLiteral("Short Name"));
    kit::GridSpec problems;
    problems.headers = {QStringLiteral("Client Code"), QStringLiteral("Name"), QStringLiteral("OrgClientcd"), QStringLiteral("Status")};
    problems.widthsTwips = {1200, 3000, 1500, 900};
    problems.readOnly = true;
    kit::fillGrid(ui_->grdProblems, {}, problems);

    kit::guarded(this, [this] {
        const trades::ImportContext ctx = sessionContext();
        QString slb = QStringLiteral("SLB");
        ui_->txtBrokerCode->setText(common::GetClearingMemberId(slb));
        ui_->lblStatus->setText(common::GetPartyName(ui_->txtBrokerCode->text()));
        ui_->txtMemberId->setText(trades::memberIdOf(ctx));
        showReverseSettlements(ui_->txtTradeDate->date());
        trades::ensureImportColumns(ctx);
        ui_->txtProCode->setText(trades::proAccountOf(ctx, ui_->cboExchange->currentText()));
        SetImpPath();
    });
}

FrmFAndOTradeImport::~FrmFAndOTradeImport() = default;

FrmFAndOTradeImport* FrmFAndOTradeImport::open(QWidget* parent) { return kit::open<FrmFAndOTradeImport>(parent, kit::mdiChild); }

void FrmFAndOTradeImport::SetImpPath() {
    if (!ui_->optFtp->isChecked()) return;
    const QDate day = common::dateOf(common::rewriteDateText(ui_->txtTradeDate->text()));
    if (day.isValid()) ui_->txtFile->setText(trades::defaultTradeFile(day));
}

void FrmFAndOTradeImport::showReverseSettlements(const QDate& day) {
    QList<QStringList> rows;
    if (day.isValid())
        for (const trades::ReverseSettlement& r : trades::reverseSettlementsFrom(sessionContext(), day)) rows << QStringList{r.settNo, r.periodFrom};
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Sett No."), QStringLiteral("Period From")};
    spec.readOnly = true;
    kit::fillGrid(ui_->grdReverseSett, rows, spec);
}

void FrmFAndOTradeImport::tradeDateLeft() {
    kit::guarded(this, [this] {
        const QDate day = common::dateOf(common::rewriteDateText(ui_->txtTradeDate->text()));
        if (!day.isValid()) return;
        SetImpPath();
        const trades::ImportContext ctx = sessionContext();
        ui_->txtNormalSett->setText(trades::settlementOf(ctx, QStringLiteral("SL"), day));
        ui_->txtAuctionSett->setText(trades::settlementOf(ctx, QStringLiteral("SQ"), day));
        showReverseSettlements(day);
    });
}

void FrmFAndOTradeImport::proCodeLeft() {
    kit::guarded(this, [this] {
        const QString code = ui_->txtProCode->text().trimmed();
        if (!code.isEmpty() && !common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->txtProCode);
    });
}

void FrmFAndOTradeImport::brokerCodeLeft() {
    kit::guarded(this, [this] {
        const QString code = ui_->txtBrokerCode->text().trimmed();
        if (code.isEmpty()) return;
        if (!common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->txtBrokerCode);
        ui_->lblStatus->setText(common::GetPartyName(code));
    });
}

void FrmFAndOTradeImport::brokerHelp() {
    const QString chosen = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
    if (chosen.isEmpty()) return;
    ui_->txtBrokerCode->setText(chosen);
    kit::guarded(this, [this] { ui_->lblStatus->setText(common::GetPartyName(ui_->txtBrokerCode->text())); });
}

void FrmFAndOTradeImport::runImport(const std::function<void(qint64)>& progress) {
    trades::TradeImportFields f;
    f.tradeDate = ui_->txtTradeDate->text();
    f.exchange = ui_->cboExchange->currentText();
    f.normalSettNo = ui_->txtNormalSett->text();
    f.auctionSettNo = ui_->txtAuctionSett->text();
    f.basis = ui_->cboImportBasis->currentText() == QLatin1String("Actual Code") ? trades::ImportBasis::ActualCode : trades::ImportBasis::ShortName;
    f.fileType = ui_->optTR01->isChecked() ? trades::TradeFileType::Tr01
                 : ui_->optTR02->isChecked() ? trades::TradeFileType::Tr02
                                             : trades::TradeFileType::FtpFile;
    f.speedy = ui_->chkSpeedy->isChecked();
    f.fileName = ui_->txtFile->text().trimmed();
    f.proAccount = ui_->txtProCode->text();
    f.brokerCode = ui_->txtBrokerCode->text();
    f.memberId = ui_->txtMemberId->text();

    // The steps' captions in the status caption and a progress box of their own.
    QProgressDialog steps(QString(), QString(), 0, 0, this);
    steps.setWindowModality(Qt::ApplicationModal);
    steps.setCancelButton(nullptr);
    steps.setMinimumDuration(0);
    trades::ImportContext ctx = sessionContext();
    ctx.parent = this;
    ctx.status = [this, &steps](const QString& caption) {
        ui_->lblStatus->setText(caption);
        ui_->lblStatus->repaint();
        steps.setLabelText(caption);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ctx.imported = progress;

    const trades::TradeImportResult r = trades::runTradeImport(ctx, f, ui_->txtBrokerCode, ui_->txtFile);
    steps.close();
    if (r.imported >= 0) ui_->txtImported->setText(QString::number(r.imported));
    if (r.rejected >= 0) ui_->txtRejected->setText(QString::number(r.rejected));
    QList<QStringList> rows;
    for (const trades::ProblemClient& p : r.problems) rows << QStringList{p.clientCode, p.name, p.orgClientId, p.status};
    kit::GridSpec spec;
    spec.readOnly = true;
    kit::fillGrid(ui_->grdProblems, rows, spec);
    for (const trades::Note& n : ctx.notes) ui::message(this, n.title, n.text, ui::Icon::Information);
    // The window was disabled during the run and lost its focus; Esc and Enter need it back.
    QTimer::singleShot(0, this, [this] {
        if (!isAncestorOf(QApplication::focusWidget())) ui_->cmdImport->setFocus();
    });
}
