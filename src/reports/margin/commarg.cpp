/*
 * Compares the client margins of two dates in a viewer placed inside the window. The constructor
 * proposes the latest margin date and the one before it. showcompcr then builds the statement,
 * adds the sort order, runs it and hands the data with the matching layout to the viewer.
 */
#include "reports/margin/commarg.h"

#include <QVBoxLayout>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/report/viewer.h"
#include "reports/margin/margin_reports.h"
#include "ui_commarg.h"

using namespace reports::margin;

commarg::commarg(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::commarg>()) {
    ui_->setupUi(this);
    crv_ = new report::Viewer(this);
    crv_->setObjectName(QStringLiteral("crv"));
    // The qualified call is needed because commarg::layout(bool) hides QWidget::layout().
    QWidget::layout()->addWidget(crv_);
    kit::guarded(this, [this] {
        const QDate latest = latestMarginDate(common::session().user);
        ui_->Text1->setText(common::dateText(latest));
        // Without a latest date the second lookup must be skipped: latestMarginDate takes an
        // invalid date as "no limit", not as "nothing before".
        ui_->Text3->setText(latest.isValid() ? common::dateText(latestMarginDate(common::session().user, latest)) : QString());
    });
    ui_->Option1->setChecked(true);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { showcompcr(); }); });
    connect(ui_->Command4, &QPushButton::clicked, this, &QWidget::close);
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
}

commarg::~commarg() = default;

commarg* commarg::open(QWidget* parent) { return kit::open<commarg>(parent, kit::modeless); }

namespace {
// Amount columns are right-aligned with two decimals; the others keep the defaults of
// report::Column.
report::Column column(const char* field, const char* heading, int width, bool amount) {
    report::Column c;
    c.field = QString::fromLatin1(field);
    c.heading = QString::fromLatin1(heading);
    c.width = width;
    if (amount) {
        c.align = report::Align::Right;
        c.format = QStringLiteral("0.00");
    }
    return c;
}
}  // namespace

// The field names must be columns of comparativeMarginSql. GROUPCLIENT is used for the group break
// and its header only, not as a column of its own.
report::Definition commarg::layout(bool byGroup) {
    report::Definition d;
    d.titleLines = {QStringLiteral("Comparative Margin Report")};
    d.columns = {column("CODE", "Code", 10, false), column("NAME", "Name", 30, false), column("TMARGIN", "Trade Date\nMargin", 14, true),
                 column("PMARGIN", "Previous Date\nMargin", 14, true), column("DIFF", "Difference", 14, true)};
    if (byGroup) {
        report::Group g;
        g.field = QStringLiteral("GROUPCLIENT");
        g.header = QStringLiteral("Group: {value}");
        g.subtotals = {QStringLiteral("TMARGIN"), QStringLiteral("PMARGIN"), QStringLiteral("DIFF")};
        d.groups = {g};
    }
    d.totals = {QStringLiteral("TMARGIN"), QStringLiteral("PMARGIN"), QStringLiteral("DIFF")};
    return d;
}

void commarg::showcompcr() {
    const QDate trade = ui_->Text1->date(), previous = ui_->Text3->date();
    // An empty date box ends the call silently, and the viewer keeps the report it had.
    if (ui_->Text1->text().trimmed().isEmpty() || ui_->Text3->text().trimmed().isEmpty()) return;
    // One flag sets both the sort and the layout, which must agree. The grouped layout needs the
    // rows of a GROUPCLIENT next to each other, so that field is sorted before CODE; sorted by
    // CODE alone, a group could break into several pieces.
    const bool byGroup = ui_->Option2->isChecked();
    const common::SqlStatement s = comparativeMarginSql(common::session().user, trade, previous);
    // The layouts group and sort; the statement sets no order of its own.
    report::Data data = report::query(common::session().Con1,
                                      QStringLiteral("SELECT * FROM (%1) r ORDER BY %2CODE").arg(s.sql, byGroup ? QStringLiteral("GROUPCLIENT, ") : QString()),
                                      s.args);
    crv_->setReportSource(layout(byGroup), data);
    crv_->viewReport();
}
