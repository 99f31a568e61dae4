/*
 * Moves trades from one symbol to another in two steps: Change counts the rows concerned and has
 * the operator confirm the count, then makes the change.
 */
#include "trades/utilities/FOSymbolChng.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/utilities/maintenance.h"
#include "trades/utilities/utility_window.h"
#include "ui_FOSymbolChng.h"

using namespace trades::utilities;

FOSymbolChng::FOSymbolChng(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FOSymbolChng>()) {
    ui_->setupUi(this);
    setUpUtilityWindow(this, ui_->Combo1, ui_->cmdChange, ui_->cmdExit);
    ui::typeCapitals(ui_->Text1);
    ui::typeCapitals(ui_->Text2);
    connect(ui_->cmdChange, &QPushButton::clicked, this, &FOSymbolChng::Change);
}

// The header only declares Ui::FOSymbolChng, and unique_ptr needs the complete class to delete it.
FOSymbolChng::~FOSymbolChng() = default;

FOSymbolChng* FOSymbolChng::open(QWidget* parent) { return kit::open<FOSymbolChng>(parent, kit::mdiChild); }

void FOSymbolChng::Change() {
    const common::Session& s = common::session();
    // One value serves both the count and the change, so the boxes are read once and the rows
    // changed are chosen by the same exchange and symbols that the operator confirmed.
    const SymbolChange c{ui_->Combo1->currentText(), ui_->Text1->text(), ui_->Text2->text(), s.LoginUserId};
    qint64 rows = 0;
    if (!kit::runAction(this, [&] { rows = symbolRowsToChange(s.Con1, s.user, c); }) || !confirmRows(this, rows, QStringLiteral("Trades")))
        return;
    qint64 changed = 0;
    if (kit::runAction(this, [&] { changed = changeSymbol(s.Con1, s.user, c); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Symbol Successfully Changed\n%1 rows changed.").arg(changed));
}
