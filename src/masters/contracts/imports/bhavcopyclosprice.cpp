#include "masters/contracts/imports/bhavcopyclosprice.h"

#include <QApplication>
#include <QCloseEvent>

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "schema/installer/ddl.h"
#include "ui_bhavcopyclosprice.h"

using namespace contracts;

bhavcopyclosprice::bhavcopyclosprice(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::bhavcopyclosprice>()) {
    ui_->setupUi(this);
    ui_->cboFileType->addItems(priceFileTypeCaptions());
    Controls c;
    c.file = ui_->txtFileName;
    c.browse = ui_->cmdBrowse;
    c.fileFilter = kExchangeFileFilter;
    c.date = ui_->txtTradeDate;
    c.records = ui_->txtRecords;
    c.import = ui_->cmdImport;
    c.exit = ui_->cmdExit;
    bindImport(c);
    kit::onFocusOut(ui_->txtTradeDate, [this] { SetImpPath(); });
    SetImpPath();

    // BFO and MFO are offered too, so that their bhavcopies can be imported from here.
    kit::guarded(this, [this] { kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO")); });
    ui_->cboExchange->addItems({QStringLiteral("BFO"), QStringLiteral("MFO")});
    connect(ui_->cboExchange, &QComboBox::currentTextChanged, this, [this] { exchangeChosen(); });
    const int at = ui_->cboExchange->findText(common::session().exchange);
    ui_->cboExchange->setCurrentIndex(at >= 0 ? at : ui_->cboExchange->findText(QStringLiteral("NFO")));
    exchangeChosen();

    // The two columns of the day's prices that only the contract-file import fills.
    kit::guarded(this, [] {
        schema::Ddl ddl(common::session().Con1, common::session().user);
        ddl.ensureColumn(QStringLiteral("FODAILYPRICE"), QStringLiteral("RATE_OPTION"), QStringLiteral("numeric(14,4)"));
        ddl.ensureColumn(QStringLiteral("FODAILYPRICE"), QStringLiteral("SLBSETTNO"), QStringLiteral("varchar(6)"));
    });

    connect(ui_->chkDelete, &QCheckBox::toggled, this, [this](bool on) {
        ui_->lblRecords->setText(on ? QStringLiteral("Rec. Deleted") : QStringLiteral("Rec. Imported"));
    });
}

bhavcopyclosprice::~bhavcopyclosprice() = default;

bhavcopyclosprice* bhavcopyclosprice::open(QWidget* parent) { return kit::open<bhavcopyclosprice>(parent, kit::mdiChild); }

// The date as the date check leaves it, whichever of the two runs first on leaving the box.
void bhavcopyclosprice::SetImpPath() {
    if (priceFileTypeOf(ui_->cboFileType->currentText()) != PriceFileType::CnFo) return;
    const QString date = common::rewriteDateText(ui_->txtTradeDate->text());
    ui_->txtFileName->setText(defaultContractFileName(common::GetFoFolder(), date));
}

void bhavcopyclosprice::exchangeChosen() {
    const QString e = ui_->cboExchange->currentText();
    if (e == QLatin1String("SLB"))
        ui_->cboFileType->setCurrentIndex(static_cast<int>(priceFileTypeCaptions().indexOf(QStringLiteral("SLBM_BC (SLB Mkt)"))));
    ui_->chkExpiryBse->setEnabled(e == QLatin1String("BFO"));
    ui_->chkExpiryRate2->setEnabled(e == QLatin1String("BFO"));
    ui_->chkExpiryMfo->setEnabled(e == QLatin1String("MFO"));
    ui_->chkLtp->setEnabled(e != QLatin1String("BFO") && e != QLatin1String("MFO"));
}

void bhavcopyclosprice::closeEvent(QCloseEvent* event) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    kit::ImportWindow::closeEvent(event);
}

PriceImportRequest bhavcopyclosprice::request() const {
    PriceImportRequest r;
    r.tradeDate = ui_->txtTradeDate->text();
    r.fileName = ui_->txtFileName->text();
    r.exchange = ui_->cboExchange->currentText();
    r.expiryDayBse = ui_->chkExpiryBse->isEnabled() && ui_->chkExpiryBse->isChecked();
    r.expiryRate2 = ui_->chkExpiryRate2->isEnabled() && ui_->chkExpiryRate2->isChecked();
    r.expiryRateMfo = ui_->chkExpiryMfo->isEnabled() && ui_->chkExpiryMfo->isChecked();
    r.fileType = priceFileTypeOf(ui_->cboFileType->currentText());
    r.usingLoader = ui_->chkLoader->isChecked();
    r.deleteForTheDay = ui_->chkDelete->isChecked();
    r.ltpRates = ui_->chkLtp->isEnabled() && ui_->chkLtp->isChecked();
    return r;
}

void bhavcopyclosprice::runImport(const std::function<void(qint64)>& progress) {
    ui_->txtRecords->clear();
    ImportContext ctx = sessionContext(this);
    ctx.progress = progress;
    ctx.windowShowsRefusals = true;
    ctx.fileBox = ui_->txtFileName;
    runClosingPriceImport(ctx, request());
}
