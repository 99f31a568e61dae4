/*
 * Counts the rows an expiry change would touch, asks the operator, then makes the change. Update
 * packs the fields into one ExpiryChange that both the count and the change receive, so the answer
 * given applies to the same criteria. A menu item opens the duplicate removal by name.
 */
#include "trades/utilities/expupdate.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/utilities/maintenance.h"
#include "trades/utilities/utility_window.h"
#include "ui_expupdate.h"

using namespace trades::utilities;

namespace {
const QString kDuplicates = QStringLiteral("dup");
}

expupdate::expupdate(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::expupdate>()) {
    ui_->setupUi(this);
    setUpUtilityWindow(this, ui_->Combo1, ui_->cmdUpdate, ui_->cmdExit);
    ui::typeCapitals(ui_->Text1);
    QMenu* menu = kit::addMenu(this, QStringLiteral("mnuDup"), QStringLiteral("&Duplicate Data Delete"));
    QAction* dup = kit::addItem(this, menu, QStringLiteral("mnuDupDelete"), QStringLiteral("&Duplicate Data Delete"), QKeySequence(),
                                [this] { kit::openByName(kDuplicates, this); });
    // Evaluated once, at construction; an opener registered later leaves the item disabled in this
    // window.
    dup->setEnabled(kit::hasOpener(kDuplicates));
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, &expupdate::Update);
}

// Defined here because the unique_ptr's deletion needs the complete Ui::expupdate, which the
// header only declares.
expupdate::~expupdate() = default;

expupdate* expupdate::open(QWidget* parent) { return kit::open<expupdate>(parent, kit::mdiChild); }

void expupdate::Update() {
    if (!ui_->Text2->check() || !ui_->Text3->check()) return;
    const common::Session& s = common::session();
    const ExpiryChange c{ui_->Combo1->currentText(), ui_->Text1->text(), ui_->Text2->date(), ui_->Text3->date(), s.LoginUserId};
    qint64 rows = 0;
    if (!kit::runAction(this, [&] { rows = expiryRowsToChange(s.Con1, s.user, c); }) || !confirmRows(this, rows, QStringLiteral("Contracts and Trades")))
        return;
    // Taken from the update itself, since the rows may have changed while the question stood open.
    qint64 changed = 0;
    if (kit::runAction(this, [&] { changed = changeExpiry(s.Con1, s.user, c); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Expiry Date Successfully Updated\n%1 rows changed.").arg(changed));
}
