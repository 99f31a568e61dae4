/*
 * Shows trade keys missing from the summary table in a read-only grid. The constructor lays out an
 * empty grid, and the button or F8 calls Show_Click, which queries the session's connection and
 * fills the grid again. Nothing is queried until then.
 */
#include "reports/positions/FOTRNMAST_SUMM_RECO.h"

#include <QPushButton>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "reports/positions/summary_reco.h"
#include "ui_FOTRNMAST_SUMM_RECO.h"

namespace {

// Used for the empty grid and for the filled one, so both have the same headers and at least ten
// rows. The headers must stay in the column order of the rows that missingSummaryKeys returns.
kit::GridSpec gridSpec() {
    kit::GridSpec spec;
    spec.headers = {"TDATE", "CODE", "STATUS", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "EXCH"};
    spec.minRows = 10;
    spec.readOnly = true;
    return spec;
}

}  // namespace

FOTRNMAST_SUMM_RECO::FOTRNMAST_SUMM_RECO(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FOTRNMAST_SUMM_RECO>()) {
    ui_->setupUi(this);
    kit::fillGrid(ui_->Grid1, {}, gridSpec());
    connect(ui_->Command1, &QPushButton::clicked, this, &FOTRNMAST_SUMM_RECO::Show_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8),
                 [this] { Show_Click(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
}

// Defined here because deleting ui_ needs the complete Ui type, which the header only declares.
FOTRNMAST_SUMM_RECO::~FOTRNMAST_SUMM_RECO() = default;

FOTRNMAST_SUMM_RECO* FOTRNMAST_SUMM_RECO::open(QWidget* parent) { return kit::open<FOTRNMAST_SUMM_RECO>(parent, kit::modeless); }

void FOTRNMAST_SUMM_RECO::Show_Click() {
    kit::runAction(this, [this] {
        // Each click runs the query again and replaces the grid's contents, so the list can be
        // refreshed after the summary was rebuilt.
        kit::fillGrid(ui_->Grid1, positions::missingSummaryKeys(common::session().Con1, common::session().user), gridSpec());
    });
}
