/*
 * Reports net positions on a given date for an exchange and a range of clients. View, DosPrint and
 * Export go through request, which joins the query with a page layout. TextExport takes the other
 * route: it runs the same query itself and writes the rows to a fixed-format file. Both routes
 * start at filter, so the date check holds for each output.
 */
#include "reports/registers/fonetpos.h"

#include <QDir>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "common/window/report_view.h"
#include "platform/files/text_files.h"
#include "platform/ui/widgets.h"
#include "reports/registers/register_boxes.h"
#include "reports/registers/register_outputs.h"
#include "ui_fonetpos.h"

fonetpos::fonetpos(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::fonetpos>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->Command1, &QPushButton::clicked, this, &fonetpos::View);
    connect(ui_->Command2, &QPushButton::clicked, this, &fonetpos::DosPrint);
    connect(ui_->Command3, &QPushButton::clicked, this, &fonetpos::Export);
    connect(ui_->Command5, &QPushButton::clicked, this, [this] {
        QString path;
        // The lambda fills path by reference and the message reads it afterwards, so the path is
        // used only when runAction has returned true.
        if (kit::runAction(this, [&] { path = TextExport(); }))
            ui::message(this, QStringLiteral("Message"), QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(path),
                        ui::Icon::Information);
    });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    ui_->Command6->setEnabled(kit::hasOpener(QStringLiteral("clienthelp")));
    connect(ui_->Command6, &QPushButton::clicked, this, [this] {
        kit::guarded(this, [this] {
            const QString code = reports::pickCode(this, QStringLiteral("clienthelp"), QStringLiteral("Client"));
            // One pick fills both ends of the range, which narrows the report to that client:
            // picking C100 gives C100 to C100. Either box can then be edited to widen it.
            ui_->Text2->setText(code);
            ui_->Text3->setText(code);
        });
    });
    kit::keyClicks(this, QKeySequence(Qt::Key_F11), ui_->Command1);
    kit::keyClicks(this, QKeySequence(Qt::Key_F12), ui_->Command2);
    kit::keyClicks(this, QKeySequence(Qt::Key_F7), ui_->Command3);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command5);
    kit::keyClicks(this, QKeySequence(Qt::Key_F3), ui_->Command6);
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text2, ui_->Text3}) ui::typeCapitals(box);
    kit::guarded(this, [this] {
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
        // Comes after fillExchanges, so the session's exchange is selected from a list that is
        // already there.
        kit::showCode(ui_->Combo1, common::session().exchange);
        ui_->Text1->setToday();
    });
}

fonetpos::~fonetpos() = default;

fonetpos* fonetpos::open(QWidget* parent) { return kit::open<fonetpos>(parent, kit::mdiChild); }

reports::ActualNetPositionFilter fonetpos::filter() const {
    reports::ActualNetPositionFilter f;
    f.exchange = ui_->Combo1->currentText();
    f.asOn = ui_->Text1->date();
    // An invalid date stops here, before a statement is built, and the refusal names the date box.
    // The client codes are passed on as they stand.
    if (!f.asOn.isValid()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui_->Text1);
    f.clientFrom = ui_->Text2->text();
    f.clientTo = ui_->Text3->text();
    return f;
}

common::ReportRequest fonetpos::request() const {
    const reports::ActualNetPositionFilter f = filter();
    const reports::SqlStatement s = reports::ActualNetPositionQuery(f);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    // Exchange and date come from the filter that built the statement, so the layout can't differ
    // from the rows in either.
    r.layout = reports::netposfo(f.exchange, f.asOn);
    r.reportFile = QStringLiteral("netposfo.json");
    r.pickPrinter = true;
    return r;
}

void fonetpos::View() {
    kit::runAction(this, [this] { kit::ShowReport(request(), QStringLiteral("Net Position"), true, this); });
}

void fonetpos::DosPrint() {
    // The same 60 and 12 are passed in Export; change them together if print and file are to keep
    // the same page settings.
    kit::runAction(this, [this] { common::DosPrint(request(), 60, 12, true); });
}

void fonetpos::Export() {
    if (kit::runAction(this, [this] { common::ExportReport(request(), common::ExportFormat::PaginatedText, 60, 12, true); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
}

// Can throw from the date check or the query, so the button calls it inside runAction. Returns the
// path so that the caller can show where the file went.
QString fonetpos::TextExport() {
    const reports::SqlStatement s = reports::ActualNetPositionQuery(filter());
    const QString path = files::programFile(QStringLiteral("NetPosition.txt"));
    // The query is an argument and therefore completes before the writer starts; if it fails, an
    // earlier NetPosition.txt is left as it was.
    reports::writeNetPositionFixed(path, report::query(common::session().Con1, s.sql, s.args));
    return path;
}
