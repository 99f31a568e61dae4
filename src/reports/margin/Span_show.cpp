/*
 * Shows the span rows of one client and symbol with the total of their margins. The constructor
 * first has the work rows made and then lets SHOWDATA read them; the Calculate button runs
 * MTMValue and then SHOWDATA again. The client and symbol are set once, at construction.
 */
#include "reports/margin/Span_show.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "reports/margin/span_margin.h"
#include "ui_Span_show.h"

using namespace reports::margin;

namespace {
kit::GridSpec grid() {
    kit::GridSpec g;
    g.headers = {QStringLiteral("Code"),          QStringLiteral("Symbol"),         QStringLiteral("Expiry Date"),
                 QStringLiteral("Qty"),           QStringLiteral("Spread Qty"),     QStringLiteral("Spread Margin"),
                 QStringLiteral("Non Spread Qty"), QStringLiteral("NonSpread Margin"), QStringLiteral("Instrument")};
    g.readOnly = true;
    return g;
}
}  // namespace

Span_show::Span_show(const QString& client, const QString& symbol, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::Span_show>()), client_(client), symbol_(symbol) {
    ui_->setupUi(this);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            // The calculation comes first so that the grid and the total are read after it.
            MTMValue();
            SHOWDATA();
        });
    });
    connect(ui_->Command2, &QPushButton::clicked, this, &QWidget::close);
    kit::escapeClicks(this, ui_->Command2);
    kit::guarded(this, [this] {
        makeSpanWorkRows(common::session().Con1, common::session().user);
        SHOWDATA();
    });
}

Span_show::~Span_show() = default;

void Span_show::open(QWidget* parent, const QString& client, const QString& symbol) {
    kit::openNew<Span_show>(parent, [&] { return new Span_show(client, symbol); }, kit::modal);
}

void Span_show::SHOWDATA() {
    const QList<QStringList> rows = spanRows(common::session().Con1, client_, symbol_);
    kit::fillGrid(ui_->FGRID1, rows, grid());
    double total = 0;
    // Fields 5 and 7 are the Spread Margin and the NonSpread Margin of grid(): "120.5" and "30"
    // add 150.5. A text that is not a number adds 0.
    for (const QStringList& r : rows) total += r[5].toDouble() + r[7].toDouble();
    // The 'g' format drops trailing zeros, so a total of 150.50 reads "150.5"; without rows the
    // label reads "0.00".
    ui_->Label1->setText(rows.isEmpty() ? QStringLiteral("0.00") : QString::number(total, 'g', 15));
}

// Keeps the returned total for callers; Label1 shows the sum SHOWDATA makes of the rows instead.
void Span_show::MTMValue() { MTMVALUE1 = calculateSpan(common::session().Con1, common::session().user, client_, symbol_); }
