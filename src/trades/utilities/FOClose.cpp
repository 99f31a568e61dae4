/*
 * Closes the open positions of one exchange and date in two steps: Process counts them and asks
 * the operator to confirm the count, then writes the closing rows.
 */
#include "trades/utilities/FOClose.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/utilities/maintenance.h"
#include "trades/utilities/utility_window.h"
#include "ui_FOClose.h"

using namespace trades::utilities;

FOClose::FOClose(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FOClose>()) {
    ui_->setupUi(this);
    setUpUtilityWindow(this, ui_->Combo1, ui_->cmdProcess, ui_->cmdExit);
    connect(ui_->cmdProcess, &QPushButton::clicked, this, &FOClose::Process);
}

// Defined here because unique_ptr needs the complete Ui::FOClose to delete it, and the header only
// declares that class.
FOClose::~FOClose() = default;

FOClose* FOClose::open(QWidget* parent) { return kit::open<FOClose>(parent, kit::mdiChild); }

void FOClose::Process() {
    if (!ui_->Text1->check()) return;
    const common::Session& s = common::session();
    const DayOfExchange d{ui_->Combo1->currentText(), ui_->Text1->date(), s.LoginUserId};
    qint64 open = 0;
    // When the counting action returns false, confirmRows is not reached, so the question is not
    // asked with the initial 0.
    if (!kit::runAction(this, [&] { open = openSymbolPositions(s.Con1, s.user, d); }) || !confirmRows(this, open, QStringLiteral("Open Positions")))
        return;
    qint64 written = 0;
    if (kit::runAction(this, [&] { written = closeSymbolPositions(s.Con1, s.user, d); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Symbol Closed Successfully\n%1 closing rows written.").arg(written));
}
