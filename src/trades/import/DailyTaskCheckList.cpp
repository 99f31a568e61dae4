/*
 * Fills a read-only grid with the daily task flags of one exchange between two dates. The
 * constructor wires the buttons and sets the starting filters; Show then takes the SQL text and
 * its arguments from trades::dailyTasks, runs them on the session's connection and turns each
 * record into a grid row. The filters are read from the boxes at every press, so no result or
 * filter is held in between.
 */
#include "trades/import/DailyTaskCheckList.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "trades/import/trade_checks.h"
#include "ui_DailyTaskCheckList.h"

DailyTaskCheckList::DailyTaskCheckList(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::DailyTaskCheckList>()) {
    ui_->setupUi(this);
    connect(ui_->cmdShow, &QPushButton::clicked, this, &DailyTaskCheckList::Show);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    // Leaving the From date sets To to the same date.
    kit::onFocusOut(ui_->txtDateFrom, [this] {
        // To is overwritten whenever From is left with a valid date, so a longer range needs To
        // entered after From.
        if (ui_->txtDateFrom->date().isValid()) ui_->txtDateTo->setDate(ui_->txtDateFrom->date());
    });
    kit::guarded(this, [this] {
        // The exchanges in use, not a fixed list of codes the trade book never holds.
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        kit::showCode(ui_->cboExchange, common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
        ui_->txtDateFrom->setToday();
        ui_->txtDateTo->setToday();
    });
}

DailyTaskCheckList::~DailyTaskCheckList() = default;

DailyTaskCheckList* DailyTaskCheckList::open(QWidget* parent) { return kit::open<DailyTaskCheckList>(parent, kit::mdiChild); }

void DailyTaskCheckList::Show() {
    kit::runAction(this, [this] {
        // A date that fails its check ends the action before the query, and the grid keeps its
        // rows.
        if (!ui_->txtDateFrom->check() || !ui_->txtDateTo->check()) return;
        const trades::SqlText q = trades::dailyTasks(common::session().user, ui_->cboExchange->currentText(), ui_->txtDateFrom->date(),
                                                     ui_->txtDateTo->date());
        db::Query r(common::session().Con1, q.sql, q.args);
        QList<QStringList> rows;
        while (r.next()) {
            QStringList row;
            // Fields are taken by position: the query must return its seven columns in the order
            // of the headers below, field 0 under "Date" and field 6 under "CONTNOTE".
            for (int i = 0; i < 7; ++i) row << r.text(i);
            rows << row;
        }
        kit::GridSpec spec;
        spec.headers = {QStringLiteral("Date"), QStringLiteral("TRDIMP"), QStringLiteral("RATEIMP"), QStringLiteral("DLYMTM"),
                        QStringLiteral("MARGIMP"), QStringLiteral("MARGPOST"), QStringLiteral("CONTNOTE")};
        spec.widthsTwips = {1500};
        spec.readOnly = true;
        kit::fillGrid(ui_->grdTasks, rows, spec);
    });
}
