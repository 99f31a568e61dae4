/*
 * Maintains the regular lot and MTM percentage of a symbol within an instrument type. The symbol
 * reaches the boxes either by typing, where leaving the box starts the lookup, or from the shared
 * picker, and both ways end in SymbolData. Save writes the pair and then empties the boxes through
 * Refresh, ready for the next symbol.
 */
#include "masters/contracts/windows/SymbolMst.h"

#include <QStyle>

#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "masters/contracts/windows/contract_masters.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_SymbolMst.h"

using namespace contracts;

SymbolMst::SymbolMst(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::SymbolMst>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->cmdSymbolHelp, QStyle::SP_FileDialogContentsView);
    ui::typeCapitals(ui_->txtSymbol);
    // FOINSTRUMENTS.LOTSIZE numeric(8) and MTMVALPER numeric(14,2). "MTM %" of a changed row is
    // the number it begins with; a new row takes it as typed, which the save checks.
    kit::numberBox(ui_->txtRegularLot, QStringLiteral("Regular Lot"), 8, 0);
    kit::numberBox(ui_->txtMtm, QStringLiteral("MTM %"), 14, 2, kit::NumberRead::Leading);
    kit::enterMovesNext(this);
    kit::onFocusOut(ui_->txtSymbol, [this] {
        // An empty symbol is not looked up, so passing through the box leaves the lot and
        // percentage untouched.
        if (!ui_->txtSymbol->text().isEmpty()) SymbolData(ui_->cboIndex->currentText(), ui_->txtSymbol->text());
    });
    connect(ui_->cmdSymbolHelp, &QPushButton::clicked, this, &SymbolMst::SymbolHelp);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &SymbolMst::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &SymbolMst::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    // The index list is filled once per window; types added later do not appear here until it is
    // opened again.
    kit::guarded(this, [this] { kit::fillCodes(ui_->cboIndex, instrumentTypes(true)); });
}

SymbolMst::~SymbolMst() = default;

SymbolMst* SymbolMst::open(QWidget* parent) { return kit::open<SymbolMst>(parent, kit::modeless); }

void SymbolMst::SymbolData(const QString& type, const QString& symbol) {
    kit::guarded(this, [&] {
        // The row is read before either box is written, so a lookup that throws leaves both boxes
        // as they were.
        const SymbolRow row = symbolData(type, symbol);
        kit::showNumber(ui_->txtRegularLot, row.lotSize);
        kit::showNumber(ui_->txtMtm, row.mtmPercent);
    });
}

void SymbolMst::SymbolHelp() {
    symbolhelp& picker = symbolhelp::instance();
    // The member carries the type both ways: the current index goes in before the picker opens,
    // and the type to show is read back from it afterwards.
    picker.v_instype = ui_->cboIndex->currentText();
    picker.pickNow();
    // Without a choice the picker's previous choice is taken, as it stands.
    kit::showCode(ui_->cboIndex, picker.v_instype);
    ui_->txtSymbol->setText(picker.V_symbol);
    // Setting the text does not move the focus, so the focus-out lookup would not run for a picked
    // symbol; it is called here instead.
    SymbolData(picker.v_instype, picker.V_symbol);
}

void SymbolMst::Save() {
    const auto missing = [](const QString& text) {
        return kit::Refusal(QStringLiteral("Validate"), text, ui::Icon::Information);
    };
    const bool saved = kit::runAction(this, [&] {
        // The index is checked before the symbol, and both before saveSymbol, so a refusal writes
        // nothing.
        if (ui_->cboIndex->currentText().isEmpty()) throw missing(QStringLiteral("Index is Missing!"));
        if (ui_->txtSymbol->text().isEmpty()) throw missing(QStringLiteral("Symbol is Missing!"));
        saveSymbol(ui_->cboIndex->currentText(), ui_->txtSymbol->text(), kit::numberValue(ui_->txtRegularLot), kit::numberValue(ui_->txtMtm));
    });
    if (!saved) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("symbol Details Successfully Added/Updated"),
                ui::Icon::Information);
    // Reached only after a successful save; a failed one returns above and keeps the typed values
    // for another try.
    Refresh();
}

// The index stays chosen, so several symbols of one type can be entered in a row. Nothing is read
// from or written to the database.
void SymbolMst::Refresh() {
    ui_->txtSymbol->clear();
    ui_->txtRegularLot->clear();
    ui_->txtMtm->clear();
}
