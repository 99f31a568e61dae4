/*
 * Lists the pending clients with a tick box each and releases the ticked ones. fill() builds the
 * grid and its tick items, release() collects the codes of the ticked rows, hands them over in one
 * call and fills the grid anew. A click on a code opens that client in CLNTMST instead.
 */
#include "masters/client_satellites/CLNTMST_PENDING.h"

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/client_satellites/pending_clients.h"
#include "platform/ui/messages.h"
#include "ui_CLNTMST_PENDING.h"

using namespace satellites;

namespace {
// Grid positions; fill() puts an empty cell before each row it gets, which moves the code from 0
// to 1.
constexpr int kVerify = 0, kCode = 1;
}

CLNTMST_PENDING::CLNTMST_PENDING(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::CLNTMST_PENDING>()) {
    ui_->setupUi(this);
    // Esc leaves the window; the release is a button press only.
    kit::escapeClicks(this, ui_->Command1);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { release(); });
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QString code = kit::cell(ui_->Grid1, row, kCode);
        // Clicks in other columns, the tick column among them, and on rows without a code open
        // nothing.
        if (column != kCode || code.isEmpty()) return;
        kit::runAction(this, [&] { kit::openByName(QStringLiteral("CLNTMST"), this, {{QStringLiteral("code"), code}}); });
    });
    kit::guarded(this, [this] { fill(); });
}

CLNTMST_PENDING::~CLNTMST_PENDING() = default;

void CLNTMST_PENDING::open(QWidget* parent) { kit::open<CLNTMST_PENDING>(parent, kit::modeless); }

void CLNTMST_PENDING::fill() {
    QList<QStringList> rows;
    for (const QStringList& r : listPendingClients()) rows << (QStringList{QString()} + r);
    kit::GridSpec spec;
    spec.headers = {"Verify", "Code", "Name", "Open Date", "PAN No", "Branch", "User ID"};
    spec.widthsTwips = {0, 900, 1800, 1050, 1080, 975, 1200};
    spec.lockedColumns = {1, 2, 3, 4, 5, 6};
    kit::fillGrid(ui_->Grid1, rows, spec);
    // The ticks go in after fillGrid, when the rows exist. setItem passes ownership to the grid
    // and replaces any item already there. Every refill starts with all rows unticked.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        auto* tick = new QTableWidgetItem;
        ui_->Grid1->setItem(r, kVerify, tick);
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Unchecked);
    }
}

void CLNTMST_PENDING::setVerified(int row, bool on) {
    // The row must exist in the filled grid, as the item is used without a null check.
    ui_->Grid1->item(row, kVerify)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void CLNTMST_PENDING::release() {
    QStringList codes;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        const QTableWidgetItem* tick = ui_->Grid1->item(r, kVerify);
        // Rows without a code also carry a tick box, so a tick alone doesn't put a row on the
        // list.
        if (tick && tick->checkState() == Qt::Checked && !kit::cell(ui_->Grid1, r, kCode).isEmpty())
            codes << kit::cell(ui_->Grid1, r, kCode);
    }
    // On failure the function stops here, with the grid and its ticks left as they were for
    // another try. The reload below is an action of its own, run after the message.
    if (!kit::runAction(this, [&] { releasePendingClients(codes); })) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Pending Client Transferred Successfully!"), ui::Icon::Information);
    kit::runAction(this, [this] { fill(); });
}
