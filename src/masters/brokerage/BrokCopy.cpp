/*
 * Takes two client codes and an exchange and passes them to copySlabs(), which does the copying.
 * Each code is checked as its box is left, and Save() reads the boxes again when it runs. After a
 * copy only the target is cleared.
 */
#include "masters/brokerage/BrokCopy.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/brokerage/client_pick.h"
#include "masters/brokerage/slab_copy.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_BrokCopy.h"

using namespace brokerage;

BrokCopy::BrokCopy(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::BrokCopy>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->txtFrom);
    ui::typeCapitals(ui_->txtTo);
    // Both boxes get the same check. The pointer is captured by value, so each handler keeps its
    // own box, and the refusal carries that box along. An empty box may be left freely, which
    // keeps the window usable before anything is typed.
    for (QLineEdit* box : {ui_->txtFrom, ui_->txtTo})
        kit::onFocusOut(box, [this, box] {
            if (box->text().isEmpty()) return;
            kit::guarded(this, [box] {
                if (!common::PartyExists(box->text().trimmed()))
                    throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, box);
            });
        });
    kit::pictureButton(ui_->cmdFromHelp, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->cmdToHelp, QStyle::SP_FileDialogContentsView);
    pickButton(ui_->cmdFromHelp, QStringLiteral("clienthelp"), [this](const Picked& p) { ui_->txtFrom->setText(p.code); });
    pickButton(ui_->cmdToHelp, QStringLiteral("clienthelp"), [this](const Picked& p) { ui_->txtTo->setText(p.code); });
    // Has to come before the findText() calls below, which search the filled list.
    kit::guarded(this, [this] { kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO")); });
    // A toolbar exchange that the list does not hold: the list opens on NFO.
    const int shown = ui_->cboExchange->findText(common::session().exchange);
    // findText() gives -1 when the session's exchange is missing, and only then is the position of
    // NFO used.
    ui_->cboExchange->setCurrentIndex(shown >= 0 ? shown : ui_->cboExchange->findText(QStringLiteral("NFO")));
    connect(ui_->cmdSave, &QPushButton::clicked, this, &BrokCopy::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
}

BrokCopy::~BrokCopy() = default;

void BrokCopy::open(QWidget* parent) { kit::open<BrokCopy>(parent, kit::modal); }

void BrokCopy::Save() {
    if (!kit::runAction(this, [this] { copySlabs(ui_->txtFrom->text(), ui_->txtTo->text(), ui_->cboExchange->currentText()); })) {
        // The target is looked at first, so with both boxes empty the cursor goes to txtTo. When
        // both are filled the failure has another cause and the focus stays where it is.
        if (ui_->txtTo->text().trimmed().isEmpty()) ui_->txtTo->setFocus();
        else if (ui_->txtFrom->text().trimmed().isEmpty()) ui_->txtFrom->setFocus();
        return;
    }
    ui::message(this, QStringLiteral("Message"), kCopied);
    // The source and the exchange stay, so the same slabs can be copied to a further client by
    // typing one code.
    ui_->txtTo->clear();
    ui_->txtTo->setFocus();
}
