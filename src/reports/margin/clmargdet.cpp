/*
 * Lists the summed MTMVALUE of each client for one symbol and opens Span_show for a client that is
 * clicked. fill runs from the Show button or after a symbol is picked; a symbol passed to open is
 * only put in the box. The window reads SYMBOLMARGIN and calculates nothing itself.
 */
#include "reports/margin/clmargdet.h"

#include <QStyle>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "platform/db/db.h"
#include "reports/margin/Span_show.h"
#include "ui_clmargdet.h"

namespace {
kit::GridSpec grid() {
    kit::GridSpec g;
    g.headers = {QStringLiteral("Client"), QStringLiteral("Symbol"), QStringLiteral("Margin")};
    g.readOnly = true;
    g.minRows = 1;
    return g;
}
}  // namespace

clmargdet::clmargdet(QWidget* parent, const QString& symbol) : QWidget(parent), ui_(std::make_unique<Ui::clmargdet>()) {
    ui_->setupUi(this);
    ui_->txtSymbol->setText(symbol);
    kit::pictureButton(ui_->cmdSymbol, QStyle::SP_FileDialogContentsView);
    connect(ui_->cmdSymbol, &QToolButton::clicked, this, [this] {
        // A pick that returns nothing leaves the symbol and the grid as they are.
        if (const auto chosen = symbolhelp::pick(this)) {
            ui_->txtSymbol->setText(chosen->symbol);
            kit::runAction(this, [this] { fill(); });
        }
    });
    connect(ui_->cmdShow, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { fill(); }); });
    connect(ui_->FGrid1, &QTableWidget::cellClicked, this, &clmargdet::cellClicked);
    connect(ui_->Command2, &QPushButton::clicked, this, &QWidget::close);
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    kit::fillGrid(ui_->FGrid1, {}, grid());
}

clmargdet::~clmargdet() = default;

void clmargdet::open(QWidget* parent, const QString& symbol) {
    kit::openNew<clmargdet>(parent, [&] { return new clmargdet(nullptr, symbol); }, kit::modeless);
}

void clmargdet::fill() {
    // The symbol must match exactly, apart from blanks around it. A client whose MTMVALUE entries
    // are all null has a null sum and comes last: sums of 500, null and 900 are listed as 900,
    // 500, null. Equal sums follow the client code.
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT CLIENTCD, SYMBOL, sum(MTMVALUE) AS MTMVALUE FROM %1 WHERE SYMBOL = ? GROUP BY CLIENTCD, SYMBOL "
                               "ORDER BY sum(MTMVALUE) DESC NULLS LAST, CLIENTCD")
                    .arg(common::session().table(QStringLiteral("SYMBOLMARGIN"))),
                {ui_->txtSymbol->text().trimmed()});
    QList<QStringList> rows;
    while (q.next()) rows.append({q.text(0), q.text(1), q.text(2)});
    // The grid is filled before the refusal, so a symbol without rows also clears the rows of the
    // symbol shown before.
    kit::fillGrid(ui_->FGrid1, rows, grid());
    if (rows.isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Margin Not Calculated !, First Calculate Date !"));
}

void clmargdet::cellClicked(int row, int column) {
    // Clicks outside the code column leave clnt and sym unchanged.
    if (column != 0) return;
    sym = kit::cell(ui_->FGrid1, row, 1);
    clnt = kit::cell(ui_->FGrid1, row, 0);
    // A blank row has no client to show, so no detail window opens for it.
    if (!clnt.trimmed().isEmpty()) Span_show::open(this, clnt, sym);
}
