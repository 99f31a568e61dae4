/*
 * Lists brokerage slabs in a read-only grid for the client code and exchange entered, where an
 * empty client and "All" widen the list. Command2_Click is the one place that reads the slabs,
 * reached from the button, the F8 menu item and openShown, and it takes its filter straight from
 * the two boxes.
 */
#include "masters/brokerage/FOBrokQuery.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/brokerage/client_pick.h"
#include "masters/brokerage/slab_reports.h"
#include "platform/ui/widgets.h"
#include "ui_FOBrokQuery.h"

using namespace brokerage;

FOBrokQuery::FOBrokQuery(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FOBrokQuery>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->txtClient);
    kit::selectAllOnFocus(ui_->txtClient);
    kit::enterMovesNext(this);
    // The check only reports a wrong code and fills in the name; the listing does not depend on
    // it.
    kit::onFocusOut(ui_->txtClient, [this] {
        if (ui_->txtClient->text().isEmpty()) return;
        kit::guarded(this, [this] {
            if (!common::PartyExists(ui_->txtClient->text()))
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client!"), ui::Icon::Information, ui_->txtClient);
            ui_->txtName->setText(common::GetPartyName(ui_->txtClient->text()));
        });
    });
    kit::pictureButton(ui_->cmdClientHelp, QStyle::SP_FileDialogContentsView);
    pickButton(ui_->cmdClientHelp, QStringLiteral("clienthelp"), [this](const Picked& p) {
        ui_->txtClient->setText(p.code);
        ui_->txtName->setText(p.name);
    });
    kit::guarded(this, [this] { kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO")); });
    // Added outside the guarded read, so "All" can be chosen even when the exchanges could not be
    // read.
    ui_->cboExchange->addItem(QStringLiteral("All"));
    ui_->cboExchange->setCurrentText(QStringLiteral("All"));

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    QAction* help = kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"),
                                 QKeySequence(Qt::Key_F3), [this] { ui_->cmdClientHelp->click(); });
    // The state is copied once, so this line has to follow pickButton; a later change to the
    // button would not reach the menu item.
    help->setEnabled(ui_->cmdClientHelp->isEnabled());
    kit::addItem(this, options, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8), [this] { Command2_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdShow, &QPushButton::clicked, this, &FOBrokQuery::Command2_Click);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
}

FOBrokQuery::~FOBrokQuery() = default;

void FOBrokQuery::openShown(QWidget* parent) {
    kit::openNew<FOBrokQuery>(
        parent,
        [] {
            auto* w = new FOBrokQuery;
            // The grid is filled while the window is being created, with the client box still
            // empty and the exchange on "All", so the modal window opens with its rows in place.
            w->Command2_Click();
            return w;
        },
        kit::modal);
}

// Each run builds the grid anew from the current boxes. The numeric column indexes have to be kept
// in step with kSlabQueryHeaders when a column is added or moved.
void FOBrokQuery::Command2_Click() {
    kit::runAction(this, [this] {
        kit::GridSpec spec;
        spec.headers = kSlabQueryHeaders;
        spec.minRows = 22;
        spec.readOnly = true;
        spec.numericColumns = {4, 5, 6};
        kit::fillGrid(ui_->grdSlabs, slabQueryRows(ui_->txtClient->text(), ui_->cboExchange->currentText()), spec);
    });
}
