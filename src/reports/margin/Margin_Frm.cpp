/*
 * Shows the margin rows of a date range, an exchange and an optional client in a read-only grid,
 * and writes the grid to a sheet. Show runs the query and replaces the grid's rows. Export runs no
 * query but reads the grid's texts, so it writes the rows last shown even when the boxes have
 * changed since. Both work by column position, so the headings, the statement's first eleven
 * columns and the sheet's widths must keep one order.
 */
#include "reports/margin/Margin_Frm.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"
#include "reports/margin/margin_reports.h"
#include "ui_Margin_Frm.h"

using namespace reports::margin;

namespace {
kit::GridSpec grid() {
    kit::GridSpec g;
    g.headers = marginDetailHeadings();
    g.readOnly = true;
    return g;
}
}  // namespace

Margin_Frm::Margin_Frm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Margin_Frm>()) {
    ui_->setupUi(this);
    ui_->Text1->setDate(common::session().FinYearFrom);
    ui_->Text2->setDate(common::session().FinYearTo);
    kit::fillExchanges(ui_->Combo2, QStringLiteral("NFO"));
    kit::showCode(ui_->Combo2, common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
    kit::fillGrid(ui_->Grid1, {}, grid());
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text2), ui_->Text3}) kit::selectAllOnFocus(box);
    connect(ui_->Text3, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText does not emit textEdited, so the handler does not call itself. The test leaves
        // text that is already upper case alone, because setText would move the cursor to the end.
        if (t != t.toUpper()) ui_->Text3->setText(t.toUpper());
    });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Show(); }); });
    connect(ui_->Command8, &QPushButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            ui::message(this, QStringLiteral("Message"), QStringLiteral("File Successfully Exported : ") + Export());
        });
    });
    connect(ui_->Command4, &QPushButton::clicked, this, &QWidget::close);
    kit::keyClicks(this, QKeySequence(Qt::Key_F8), ui_->Command5);
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
}

Margin_Frm::~Margin_Frm() = default;

Margin_Frm* Margin_Frm::open(QWidget* parent) { return kit::open<Margin_Frm>(parent, kit::modeless); }

void Margin_Frm::Show() {
    const QDate from = ui_->Text1->date(), to = ui_->Text2->date();
    // The refusal points at the first invalid box: Text1 when its date is bad, otherwise Text2. A
    // from date after the to date passes and gives an empty grid, as BETWEEN then matches nothing.
    if (!from.isValid() || !to.isValid())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, from.isValid() ? ui_->Text2 : ui_->Text1);
    const common::SqlStatement s = marginDetailSql(common::session().user, ui_->Combo2->currentText(), from, to, ui_->Text3->text());
    db::Query q(common::session().Con1, s.sql, s.args);
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        // The statement returns more columns than the grid has; the first eleven belong to the
        // headings.
        for (int c = 0; c < 11; ++c) row << q.text(c);
        rows << row;
    }
    kit::fillGrid(ui_->Grid1, rows, grid());
}

QString Margin_Frm::Export() {
    QList<QList<report::Cell>> sheet;
    QList<report::Cell> heading;
    for (const QString& h : marginDetailHeadings()) {
        report::Cell cell;
        cell.value = h;
        cell.bold = true;
        heading << cell;
    }
    sheet << heading;
    // A grid without rows gives a sheet with the heading row alone.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        QList<report::Cell> row;
        for (int c = 0; c < 11; ++c) {
            const QString text = kit::cell(ui_->Grid1, r, c);
            bool number = false;
            // Columns 0 to 2 (date, client code, name) stay text, so a code such as "00123" keeps
            // its zeros. From column 3 on, "1250.5" becomes the number 1250.5, while an empty or
            // unreadable text stays text.
            const double v = c >= 3 ? text.toDouble(&number) : 0;
            report::Cell cell;
            cell.value = number ? QVariant(v) : QVariant(text);
            if (number) {
                cell.format = QStringLiteral("0.00");
                cell.align = report::Align::Right;
            }
            row << cell;
        }
        sheet << row;
    }
    const QString path = files::programFile(QStringLiteral("Margin_Detail.xls"));
    // One width for each of the eleven columns; a further column needs a width here and a higher
    // limit in both loops.
    report::writeSheet(path, sheet, {12, 10, 30, 14, 14, 14, 14, 14, 14, 14, 14});
    return path;
}
