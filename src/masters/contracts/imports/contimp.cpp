#include "masters/contracts/imports/contimp.h"

#include "common/window/open.h"
#include "masters/contracts/imports/contract_imports.h"
#include "ui_contimp.h"

using namespace contracts;

contimp::contimp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::contimp>()) {
    ui_->setupUi(this);
    // The exchange box also takes a typed BFO or MFO, which the list does not offer.
    Controls c;
    c.file = ui_->txtFile;
    c.browse = ui_->cmdBrowse;
    c.fileFilter = kExchangeFileFilter;
    c.date = ui_->txtDate;
    c.exchange = ui_->cboExchange;
    c.extraExchange = QStringLiteral("NFO");
    c.records = ui_->txtRecords;
    c.import = ui_->cmdImport;
    c.exit = ui_->cmdExit;
    bindImport(c);
}

contimp::~contimp() = default;

contimp* contimp::open(QWidget* parent) { return kit::open<contimp>(parent, kit::mdiChild); }

void contimp::runImport(const std::function<void(qint64)>& progress) {
    ImportContext ctx = sessionContext(this);
    ctx.progress = progress;
    ctx.windowShowsRefusals = true;
    ctx.fileBox = ui_->txtFile;
    ContractImportRequest r;
    r.exchange = ui_->cboExchange->currentText();
    r.usingLoader = ui_->chkLoader->isChecked();
    r.date = ui_->txtDate->text();
    r.fileName = ui_->txtFile->text();
    runContractImport(ctx, r);
}
