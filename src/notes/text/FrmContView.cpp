/*
 * Fills a read-only grid once, in the constructor, with the rows of a statement built from the
 * caller's filter; nothing is reloaded while the dialog is open.
 */
#include "notes/text/FrmContView.h"

#include "common/session.h"
#include "common/window/grid.h"
#include "notes/text/contract_note_queries.h"
#include "platform/db/db.h"
#include "ui_FrmContView.h"

FrmContView::FrmContView(const notes::ContractNoteFilter& filter, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmContView>()) {
    ui_->setupUi(this);
    const common::Session& s = common::session();
    // The range is read once, at opening; a date the list cannot read stops the opening.
    const notes::SqlStatement st = notes::contractViewStatement(s.user, filter);
    QList<QStringList> rows;
    db::Query q(s.Con1, st.sql, st.args);
    while (q.next()) rows << QStringList{q.text(0), q.text(1), q.text(2), q.text(3)};
    kit::GridSpec spec;
    // Headers, widths and the four q.text() calls above pair up by position, so a new column has
    // to be added in each of them.
    spec.headers = {QStringLiteral("PARTY_CD"), QStringLiteral("PAR_NAME"), QStringLiteral("TR_DATE"), QStringLiteral("CONTNO")};
    spec.widthsTwips = {1400, 3600, 1500, 1800};
    spec.readOnly = true;
    spec.selectRows = true;
    kit::fillGrid(ui_->Grid1, rows, spec);
}

// Defined here because unique_ptr needs the complete Ui type, which the header only declares.
FrmContView::~FrmContView() = default;

void FrmContView::showFor(QWidget* parent, const notes::ContractNoteFilter& filter) {
    FrmContView w(filter, parent);
    w.exec();
}
