#include "masters/contracts/windows/SymbolMst.h"

#include <QKeyEvent>
#include <QStyle>

#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "masters/contracts/windows/window_support.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_SymbolMst.h"

using namespace contracts;

QPointer<SymbolMst> SymbolMst::open_;

SymbolMst::SymbolMst(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::SymbolMst>()) {
    ui_->setupUi(this);
    pictureButton(ui_->cmdSymbolHelp, QStyle::SP_FileDialogContentsView);
    ui::typeCapitals(ui_->txtSymbol);
    ui::enableEnterMovesNext(this);
    settlement::onFocusOut(ui_->txtSymbol, [this] {
        if (!ui_->txtSymbol->text().isEmpty()) SymbolData(ui_->cboIndex->currentText(), ui_->txtSymbol->text());
    });
    connect(ui_->cmdSymbolHelp, &QPushButton::clicked, this, &SymbolMst::SymbolHelp);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &SymbolMst::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &SymbolMst::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);
    settlement::guarded(this, [this] {
        ui_->cboIndex->clear();
        ui_->cboIndex->addItems(instrumentTypes(true));
    });
}

SymbolMst::~SymbolMst() = default;

SymbolMst* SymbolMst::open(QWidget* parent) { return settlement::openModeless(open_, parent); }

void SymbolMst::SymbolData(const QString& type, const QString& symbol) {
    settlement::guarded(this, [&] {
        const SymbolRow row = symbolData(type, symbol);
        ui_->txtRegularLot->setText(row.lotSize);
        ui_->txtMtm->setText(row.mtmPercent);
    });
}

void SymbolMst::SymbolHelp() {
    symbolhelp& picker = symbolhelp::instance();
    picker.v_instype = ui_->cboIndex->currentText();
    picker.exec();
    ui_->cboIndex->setCurrentText(picker.v_instype);
    ui_->txtSymbol->setText(picker.V_symbol);
    SymbolData(picker.v_instype, picker.V_symbol);
}

void SymbolMst::Save() {
    if (ui_->cboIndex->currentText().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Index is Missing!"), ui::Icon::Information);
        return;
    }
    if (ui_->txtSymbol->text().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Symbol is Missing!"), ui::Icon::Information);
        return;
    }
    settlement::guarded(this, [this] {
        saveSymbol(ui_->cboIndex->currentText(), ui_->txtSymbol->text(), ui_->txtRegularLot->text(), ui_->txtMtm->text());
        ui::message(this, QStringLiteral("Message"), QStringLiteral("symbol Details Successfully Added/Updated"),
                    ui::Icon::Information);
        Refresh();
    });
}

void SymbolMst::Refresh() {
    ui_->txtSymbol->clear();
    ui_->txtRegularLot->clear();
    ui_->txtMtm->clear();
}

void SymbolMst::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
