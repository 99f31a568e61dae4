#include "exports/branch/branch_text.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "common/accounting.h"
#include "common/output/report_output.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/unnarrowed_reports.h"
#include "exports/branch/branch_text_layouts.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "platform/print/print.h"
#include "reports/bills/bill_summary.h"
#include "reports/ledgers/finled.h"
#include "reports/margin/portfolio.h"
#include "reports/positions/net_position.h"
#include "reports/positions/position_layouts.h"
#include "reports/positions/trade_confirmation.h"
#include "reports/queries/report_queries.h"

namespace exports::branch {

namespace {

using common::SqlStatement;

const QString kAll = QStringLiteral("All");
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");
constexpr int kLinesPerPage = 60;
constexpr int kCharsPerInch = 12;

// The dot-matrix printers the per-client ledger and confirmation are set up for, and their paper
// (tenths of a millimetre).
const QStringList kDotMatrixPrinters = {QStringLiteral("Epson LQ-1070 ESC/P 2"), QStringLiteral("Epson LQ-2070 ESC/P 2"),
                                        QStringLiteral("EPSON LQ-2090 ESC/P 2 Ver 2.0")};
constexpr int kPaperFirst = 3500, kPaperSecond = 2400;

struct Step {
    TextReport report;
    const char* caption;   // the report's check box
    const char* stepText;  // after the branch or client code in the progress label
    const char* file;      // per branch
    const char* suffix;    // per client; null: not written per client
    int clientCpi;
};
const Step kSteps[kTextReports] = {
    {TextReport::Financial, "Financial Ledger", ": Financial ", "FO_Financial.txt", "_Financial.txt", 15},
    {TextReport::DebtorCreditor, "Debtor/Creditor List", ": DR/CR List ", "FO_DRCRLIST.TXT", nullptr, 0},
    {TextReport::Confirmation, "Trade Confirmation", ": Trade Confirmation ", "fo_confirm.txt", "_Confirmation.txt", 15},
    {TextReport::DailyMtm, "Daily MTM Bills", ": Daily MTM Bills ", "Daily_MTMBill.txt", "_Daily_MTMBill.txt", 12},
    {TextReport::FutureExpiry, "Future Expiry Bills", ": Future Expiry Bills ", "FutExp_Bill.txt", "_FutExp_Bill.txt", 12},
    {TextReport::OptionPremium, "Option Premium Bills", ": Option Premium Bills ", "OptPrem_Bill.txt", "_OptPrem_Bill.txt", 12},
    {TextReport::OptionExpiry, "Option Expiry Bills", ": Option Expiry Bills ", "OptExp_Bill.txt", "_OptExp_Bill.txt", 12},
    {TextReport::BillSummary, "Bill Summary", ": Bill Summary ", "FO_BillSumm.txt", "_FO_BillSumm.txt", 12},
    {TextReport::Portfolio, "Clientwise Portfolio", ": PortFolio ", "FO_Portfolio.txt", "_FO_Portfolio.txt", 12},
    {TextReport::NetPosition, "Clientwise Net Position", ": Clientwise Net Position ", "FO_NetPos.txt", nullptr, 0},
};

const Step& stepOf(TextReport r) { return kSteps[static_cast<int>(r)]; }

// Whose rows a report takes: a branch's (per branch), or the range of the listed clients.
struct Scope {
    QString branch;
    QString clientFrom, clientTo;
    bool perClient = false;
};

// A report as the run writes it: the builder's statement, the fields the run adds, the client
// column, the order its layout reads the rows in, the layout and what arranges the rows for it.
struct Report {
    SqlStatement statement;
    QString extraColumns;
    QVariantList extraArgs;
    QString clientField;
    QString order;
    report::Definition layout;
    QString layoutFile;
    report::Data (*arrange)(const report::Data&) = nullptr;
};

QString table(const char* name) { return common::session().table(QLatin1String(name)); }

// The bill reports: lines of a client in bill order under a bill layout.
void billReport(Report& out, const report::Definition& layout, const char* layoutFile) {
    out.clientField = QStringLiteral("PAR_CODE");
    out.order = QStringLiteral("b.PAR_CODE");
    out.layout = layout;
    out.layoutFile = QLatin1String(layoutFile);
    out.arrange = &billLines;
}

Report reportOf(TextReport r, const TextRun& run, const Scope& s) {
    const ReportChoice& c = run[r];
    const QString nfo = QStringLiteral("NFO");
    Report out;
    switch (r) {
    case TextReport::Financial:
        out.statement = reports::GetLedgerQuery(c.date, c.dateTo, {}, s.branch, {}, {}, {}, {}, {}, {}, true, true, {}, false);
        // Per client the heading keeps no period.
        out.extraColumns = QStringLiteral(", ?::text AS %1").arg(QLatin1String(ledgers::kPeriodField));
        out.extraArgs = {s.perClient ? QString() : QStringLiteral("From %1 To %2").arg(c.date, c.dateTo)};
        out.clientField = QStringLiteral("PARTY_CD");
        out.order = QStringLiteral("b.PARTY_CD, b.WDATE, CASE WHEN b.NARR = '***Opening Balance' AND b.BILLNO IS NULL THEN 0 ELSE 1 END, "
                                   "b.BILLNO, b.DEBIT, b.CREDIT");
        out.layout = ledgers::finled(true);
        out.layoutFile = QLatin1String(ledgers::kLedgerLayoutFile);
        break;
    case TextReport::DebtorCreditor:
        out.statement = common::BuildLedgerBalanceSql(c.date, QStringLiteral("Sundry Debtors/Creditors"), {}, s.branch, {},
                                                      QStringLiteral("BOTH"), 0, 0, {}, nfo);
        out.clientField = QStringLiteral("PARTY_CD");
        out.order = QStringLiteral("b.PARTY_CD");
        out.layout = drcrList();
        out.layoutFile = QLatin1String(kDebtorCreditorLayoutFile);
        break;
    case TextReport::Confirmation: {
        positions::ConfirmationFilter f;
        f.dateFrom = f.dateTo = c.date;
        f.branch = s.branch;
        f.ignoreBfCf = run.ignoreBfCf;
        f.includeClosing = true;
        f.sorting = 3;  // client code, client code
        f.exchange = nfo;
        // The files order the rows their own way: the report's order is not asked of the server.
        out.statement = positions::confirmationStatement(f);
        out.clientField = QStringLiteral("CLNT");
        out.order = QStringLiteral("b.CLNT, b.TRADE_DATE, b.CONTRACT, b.SLNO");
        out.layout = positions::confirmationLayout(f);
        break;
    }
    case TextReport::DailyMtm:
    case TextReport::FutureExpiry: {
        const bool daily = r == TextReport::DailyMtm;
        // Per client the bills are the SLB bills of the day.
        out.statement = s.perClient ? reports::GetSlbBillQuery(daily ? QStringLiteral("DAILY") : QStringLiteral("EXPIRY"), c.date, {},
                                                               s.clientFrom, s.clientTo, QStringLiteral("SLBTRNMAST"))
                                    : reports::GetBillQuery(daily ? QStringLiteral("FDLY") : QStringLiteral("FEXP"), c.date, c.date,
                                                            s.branch, {}, {}, QStringLiteral("SLBTRNMAST"), nfo, {});
        billReport(out, comtmbills(), kMtmBillsLayoutFile);
        break;
    }
    case TextReport::OptionPremium:
    case TextReport::OptionExpiry:
        out.statement = r == TextReport::OptionPremium
                            ? reports::GetBillQuery(QStringLiteral("OPTDLY"), c.date, c.date, s.branch, s.clientFrom, s.clientTo,
                                                    QStringLiteral("SLBTRNMAST"), nfo, {})
                            : reports::GetOptionExpiryBillQuery(c.date, s.branch, s.clientFrom, s.clientTo);
        billReport(out, OpBills(), kOptionBillsLayoutFile);
        break;
    case TextReport::BillSummary:
        out.statement = reports::GetBillSummaryQuery(c.date, c.date, s.branch, {}, QStringLiteral("FDLY"), {}, nfo,
                                                     QStringLiteral("N"), QStringLiteral("0"));
        out.clientField = QStringLiteral("PARTY_CD");
        out.order = QStringLiteral("b.PARTY_CD, b.BILLNO");
        out.layout = bills::summaryLayout(common::session().CompanyPrefix, &out.layoutFile);
        break;
    case TextReport::Portfolio:
        out.statement = reports::margin::portfolioStatement(reports::GetExposureQuery(
            c.date, c.date, s.branch, s.clientFrom, s.clientTo, {}, {}, false, false, {}, 0, QStringLiteral("ALL"), QStringLiteral("SP"), nfo));
        out.clientField = QStringLiteral("CODE");
        out.order = QStringLiteral("b.CODE, b.instrument_type, b.symbol, b.expirydate, b.optiontype, b.strikeprice");
        out.layout = reports::margin::portfolioLayout();
        break;
    case TextReport::NetPosition: {
        out.statement = reports::GetNetPositionQuery(
            QStringLiteral("SLBTRNMAST"), c.date, c.date, s.branch, {}, {}, {}, {}, {}, {}, run.includeBfCf, true, {}, {}, false,
            false, false, {}, {}, {}, QStringLiteral("1"), QStringLiteral("SP"), false, false, {}, QStringLiteral("N"),
            QStringLiteral("N"), {}, {}, QStringLiteral("N"), nfo, QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N"));
        out.clientField = QStringLiteral("CODE");
        out.order = QStringLiteral("b.CODE, b.INS, b.symbol, b.EXPIRYDATE, b.optiontype, b.strikeprice");
        positions::NetPositionFilter f;
        f.exchange = nfo;
        out.layout = positions::COMNETPOS();
        out.layout.titleLines = {QStringLiteral("Clientwise Net Position"), positions::netPositionHeading(f)};
        out.layoutFile = QStringLiteral("comnetpos.rpt");
        break;
    }
    }
    return out;
}

// The statement the run reads: the builder's columns given (every one unless told) and the fields
// the run adds, of the listed clients when a list is given, in the layout's order, client first.
SqlStatement orderedStatement(const Report& r, const QStringList& clients = {}, const QString& columns = QStringLiteral("b.*")) {
    SqlStatement s;
    s.sql = QStringLiteral("SELECT %1%2 FROM (%3) b").arg(columns, r.extraColumns, r.statement.sql);
    s.args = r.extraArgs + r.statement.args;
    if (!clients.isEmpty()) {
        // The list as read, not read again: a row of a client off the list would be passed over.
        s.sql += QStringLiteral(" WHERE b.%1 = ANY(string_to_array(?, chr(31)))").arg(r.clientField);
        s.args << clients.join(QChar(0x1f));
    }
    s.sql += QStringLiteral(" ORDER BY ") + r.order;
    return s;
}

// The report's layout (a site layout file replaces the built-in one) at the run's page settings.
report::Definition layoutOf(const Report& r, int charsPerInch) {
    const QString file = common::FindProgramFile(r.layoutFile);
    report::Definition def = file.isEmpty() ? r.layout : report::loadLayoutFile(file);
    def.linesPerPage = kLinesPerPage;
    def.charsPerInch = charsPerInch;
    return def;
}

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path)) throw files::FileError("cannot create the folder " + path.toStdString());
}

// Runs one part of the run; an error names where the run stopped.
template <class F>
void at(const QString& where, F&& part) {
    try {
        part();
    } catch (const std::exception& e) {
        throw common::Refusal(QStringLiteral("Error"), where + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
}

void tell(const TextRun& run, const QString& text) {
    if (run.progress) run.progress(text);
}

void checkRun(const TextRun& run) {
    if (run.exportFolder.trimmed().isEmpty() || !QFileInfo(run.exportFolder).isDir())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Specified Path Does not Exist!"));
    const auto isDate = [](const QString& t) { return t.isEmpty() || QDate::fromString(t, kDateFormat).isValid(); };
    for (const ReportChoice& c : run.reports)
        if (c.ticked && (!isDate(c.date) || !isDate(c.dateTo))) throw common::Refusal(QString(), QStringLiteral("Invalid Date"));
    if (!QDate::fromString(run.runDate, kDateFormat).isValid()) throw common::Refusal(QString(), QStringLiteral("Invalid Date"));
}

// The clients a per-client report lists (distinct codes of its own data), of the branch chosen
// (a client without a branch counts as "HO").
// A day of the run (dd-mm-yyyy) as a statement compares it: a plain date when it reads as one, so
// that the server does not convert the text again on every row; as typed otherwise.
struct Day {
    QString sql;
    QVariant value;
};
Day dayOf(const QString& text) {
    const QDate d = QDate::fromString(text, kDateFormat);
    if (d.isValid()) return {QStringLiteral("?::date"), d.toString(Qt::ISODate)};
    return {QStringLiteral("to_date(?, 'dd-mm-yyyy')"), text};
}

SqlStatement clientList(TextReport r, const TextRun& run) {
    const ReportChoice& c = run[r];
    const Day day = dayOf(c.date);
    SqlStatement s;
    QString code;
    const auto bills = [&](const char* prefix) {
        code = QStringLiteral("CLIENTID");
        s.sql = QStringLiteral("SELECT DISTINCT CLIENTID FROM %1 WHERE BDATE = %2").arg(table("FOBILL"), day.sql);
        if (prefix) s.sql += QStringLiteral(" AND BILLNO LIKE '%1%'").arg(QLatin1String(prefix));
        s.args = {day.value};
    };
    switch (r) {
    case TextReport::Financial: {
        const Day to = dayOf(c.dateTo);
        code = QStringLiteral("PARTY_CODE");
        s.sql = QStringLiteral("SELECT DISTINCT PARTY_CODE FROM %1 WHERE BDATE BETWEEN %2 AND %3").arg(table("BALANCEFILE"), day.sql, to.sql);
        s.args = {day.value, to.value};
        break;
    }
    case TextReport::Confirmation:
    case TextReport::Portfolio:
        code = QStringLiteral("CLIENTCODE");
        s.sql = QStringLiteral("SELECT DISTINCT CLIENTCODE FROM %1 WHERE TRADE_DATE = %2").arg(table("SLBTRNMAST"), day.sql);
        s.args = {day.value};
        break;
    case TextReport::DailyMtm: bills("FDL"); break;
    case TextReport::FutureExpiry: bills("FEXP"); break;
    case TextReport::OptionPremium: bills("OPTD"); break;
    case TextReport::OptionExpiry: bills("OPE"); break;
    case TextReport::BillSummary: bills(nullptr); break;
    case TextReport::DebtorCreditor:
    case TextReport::NetPosition: return {};
    }
    s.sql += QStringLiteral(" AND coalesce(%1, '') <> ''").arg(code);
    if (!run.branch.isEmpty() && run.branch != kAll) {
        s.sql += QStringLiteral(" AND %1 IN (SELECT PAR_CODE FROM %2 WHERE coalesce(nullif(BRANCHIND, ''), 'HO') = ?)")
                     .arg(code, table("PARTYMST"));
        s.args << run.branch;
    }
    return s;
}

QStringList readCodes(const QString& sql, const QVariantList& args) {
    QStringList out;
    db::Query q(common::session().Con1, sql, args);
    while (q.next()) out << q.text(0);
    return out;
}

// The builder's columns a per-client block reads: those its layout reads and the client's, the
// plain columns of its order first (a wide row costs the server's sort, and a key far into the row
// costs it again at every comparison); every one when the rows are arranged for the layout first,
// as arranging reads fields of its own, or when a column to read has a name twice.
QString readColumns(const Report& r, const report::Definition& def) {
    const QString every = QStringLiteral("b.*");
    if (r.arrange) return every;
    const QSqlDatabase& con = common::session().Con1;
    QStringList keys;
    for (const QString& term : r.order.split(QLatin1Char(','))) {
        const QString t = term.trimmed();
        if (t.startsWith(QLatin1String("b."), Qt::CaseInsensitive)) keys << t.mid(2).toUpper();
    }
    QStringList names;
    std::vector<std::pair<qsizetype, QString>> read;  // the place of the column's key (past the keys: none), its name
    for (const db::ResultColumn& c : db::describeQuery(con, db::withLiterals(con, r.statement.sql, r.statement.args))) {
        const QString name = c.name.toUpper();
        const qsizetype key = keys.indexOf(name);
        if (key >= 0 || name == r.clientField.toUpper() || report::readsField(def, name)) {
            if (names.contains(name)) return every;
            read.emplace_back(key >= 0 ? key : keys.size(), c.name);
        }
        names << name;
    }
    if (read.empty()) return every;
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList columns;
    for (const auto& [key, name] : read) columns << QStringLiteral("b.\"%1\"").arg(QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    return columns.join(QLatin1String(", "));
}

// The rows of one client, as the layout takes them, written to its file.
void writeClientFile(const report::Definition& def, const Report& r, const report::Data& rows, const QString& path) {
    report::renderTextFile(def, r.arrange ? r.arrange(rows) : rows, path);
}

// <export folder>/<run date>/<client>. Throws std::invalid_argument when the code is no file name.
QString clientFolder(const TextRun& run, const QString& client) {
    const QDir root(run.exportFolder);
    return QDir(root.filePath(common::CheckedFileName(run.runDate))).filePath(common::CheckedFileName(client));
}

// The bytes a text file of the pages holds, as the report layer writes them: the pitch code, then
// each page's lines and a line holding only a form feed, in the system's code page.
QByteArray textFileBytes(const QList<QStringList>& pages, int charsPerInch) {
    QStringList lines;
    for (const QStringList& page : pages) lines << page << QStringLiteral("\f");
    return files::toWindows1252(report::pitchCode(charsPerInch)) + files::ansiLines(lines);
}

// A folder made for a client's file: removed again (when empty) unless kept, so that a run that
// stops at a client leaves nothing of the clients after it.
class NewFolder {
public:
    NewFolder() = default;
    explicit NewFolder(QString path) : path_(std::move(path)) {}
    NewFolder(NewFolder&& o) noexcept : path_(std::exchange(o.path_, QString())) {}
    NewFolder& operator=(NewFolder&& o) noexcept {
        drop();
        path_ = std::exchange(o.path_, QString());
        return *this;
    }
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;
    ~NewFolder() { drop(); }
    void keep() { path_.clear(); }

private:
    void drop() {
        if (!path_.isEmpty()) QDir().rmdir(path_);
    }
    QString path_;
};

// One client's file of a per-client block: its rows as the statement sent them, then, made on a
// worker thread, its folder and the file written under its temporary name, or what stopped it.
struct ClientFile {
    qsizetype client = 0;  // its place in the list
    bool skipped = false;  // the code is no file name: nothing is written for it
    db::KeptRows rows;
    QString path;
    NewFolder folder;  // declared before the file: the file's temporary is removed first
    std::unique_ptr<files::AtomicFile> file;
    std::exception_ptr failed;
};
using ClientBatch = std::vector<ClientFile>;

// Makes the client's file from its rows, as the run wrote it on its own thread: the folder first,
// the report laid out and the file written under its temporary name.
void makeClientFile(ClientFile& f, const QString& code, const Step& step, const TextRun& run, const Report& rep,
                    const report::Definition& def, const QStringList& fields) {
    const QString folder = clientFolder(run, code);
    bool made = QDir().mkdir(folder);  // the usual: a new folder in the day's
    if (!made && !QFileInfo(folder).isDir()) {
        makeFolder(folder);  // with the folders above it, or the error
        made = true;
    }
    if (made) f.folder = NewFolder(folder);
    f.path = QDir(folder).filePath(code + QLatin1String(step.suffix));
    report::Data data;
    data.fields = fields;
    data.rows.reserve(f.rows.size());
    for (int r = 0; r < f.rows.size(); ++r) {
        QVariantList row;
        row.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c) row << (f.rows.isNull(r, c) ? QVariant() : f.rows.value(r, c));
        data.rows << std::move(row);
    }
    const QList<QStringList> pages = report::renderText(def, rep.arrange ? rep.arrange(data) : data);
    f.file = std::make_unique<files::AtomicFile>(f.path);
    f.file->write(textFileBytes(pages, def.charsPerInch));
}

// One per-client block: the list, then one statement for every listed client, read in client
// order; each client's file is made once its rows end, an empty report included, and put in place
// in the list's order.
void clientBlock(const Step& step, const TextRun& run, TextRunResult& result) {
    const SqlStatement list = clientList(step.report, run);
    QStringList clients;
    at(QLatin1String(step.caption), [&] { clients = readCodes(list.sql + QStringLiteral(" ORDER BY 1"), list.args); });
    if (clients.isEmpty()) return;
    Scope scope;
    scope.perClient = true;
    scope.clientFrom = clients.first();
    scope.clientTo = clients.last();
    Report rep;
    report::Definition def;
    at(QLatin1String(step.caption), [&] {
        rep = reportOf(step.report, run, scope);
        def = layoutOf(rep, step.clientCpi);
        if (step.clientCpi == 15) {
            // The ledger and the confirmation are set up for the dot-matrix printers.
            const QString chosen = common::PickPreferredPrinter(print::installedPrinters(), kDotMatrixPrinters);
            if (!chosen.isEmpty()) report::setCurrentPrinter(chosen);
            def.paperMm = QSizeF(kPaperFirst / 10.0, kPaperSecond / 10.0);
        }
    });
    QHash<QString, int> position;
    for (int i = 0; i < clients.size(); ++i) position.insert(clients[i], i);
    QString where = QLatin1String(step.caption);
    at(where, [&] {
        const QSqlDatabase& con = common::session().Con1;
        common::readReport(con, [&] {
            const SqlStatement s = orderedStatement(rep, clients, readColumns(rep, def));
            db::CopyRows q(con, s.sql, s.args);
            QStringList fields;
            for (int i = 0; i < q.columnCount(); ++i) fields << q.columnName(i).toUpper();
            const int clientAt = report::Data{fields, {}}.indexOf(rep.clientField);
            // The place in the list of the current row's client, found once for each run of its rows.
            QByteArray rowClient;
            int rowPlace = -1;
            bool placed = false;
            const auto placeOfRow = [&] {
                const QByteArrayView code = clientAt < 0 ? QByteArrayView() : q.field(clientAt);
                if (!placed || code != QByteArrayView(rowClient)) {
                    rowClient = code.toByteArray();
                    rowPlace = position.value(QString::fromUtf8(code), -1);
                    placed = true;
                }
                return rowPlace;
            };
            bool more = q.next();
            // Laying out a client's report and writing its file is most of the block's own work: it
            // is done on worker threads, a batch of clients each, while this thread reads the next
            // clients' rows and puts the files in place in the list's order. A failure of the
            // statement stops the run after the clients read whole before it.
            constexpr size_t kBatchClients = 8;
            const size_t inFlight = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4);
            std::deque<std::future<ClientBatch>> pending;
            qsizetype next = 0;
            std::exception_ptr readFailed;
            const auto launch = [&] {
                ClientBatch batch;
                try {
                    for (; next < clients.size() && batch.size() < kBatchClients; ++next) {
                        ClientFile f;
                        f.client = next;
                        f.skipped = !common::IsSafeFileName(clients[next]);
                        if (!f.skipped) f.rows = q.keptRows();
                        // Rows come in the list's order; a row of an earlier client cannot follow.
                        for (int place; more && (place = placeOfRow()) <= next; more = q.next())
                            if (place == next && !f.skipped) q.keep(f.rows);
                        batch.push_back(std::move(f));
                    }
                } catch (...) {
                    readFailed = std::current_exception();
                }
                pending.push_back(std::async(std::launch::async, [&, batch = std::move(batch)]() mutable {
                    for (ClientFile& f : batch) {
                        if (f.skipped) continue;
                        try {
                            makeClientFile(f, clients[f.client], step, run, rep, def, fields);
                        } catch (...) {
                            f.file.reset();
                            f.failed = std::current_exception();
                        }
                    }
                    return std::move(batch);
                }));
            };
            while (true) {
                while (next < clients.size() && !readFailed && pending.size() < inFlight) launch();
                if (pending.empty()) break;
                ClientBatch batch = pending.front().get();
                pending.pop_front();
                for (ClientFile& f : batch) {
                    const QString& code = clients[f.client];
                    f.rows = {};  // freed by the thread that kept them, which is quicker
                    where = QStringLiteral("Client %1, %2").arg(code, QLatin1String(step.caption));
                    if (f.skipped) {
                        if (!result.skipped.contains(code)) result.skipped << code;
                        continue;
                    }
                    tell(run, code + QLatin1String(step.stepText));
                    f.folder.keep();
                    if (f.failed) std::rethrow_exception(f.failed);
                    f.file->commit();
                    f.file.reset();
                    result.written << f.path;
                }
            }
            if (readFailed) std::rethrow_exception(readFailed);
            // The rest of the rows (none) are read so the statement ends.
            while (more) more = q.next();
        });
    });
}

}  // namespace

QString branchFileName(TextReport r) { return QLatin1String(stepOf(r).file); }
QString clientFileSuffix(TextReport r) { return stepOf(r).suffix ? QLatin1String(stepOf(r).suffix) : QString(); }

QString SETPATH(const TextRun& run, const QString& client) {
    const QString folder = clientFolder(run, client);
    makeFolder(folder);
    return folder;
}

TextRunResult runPerBranch(const TextRun& run) {
    const common::UnnarrowedReports plain;
    TextRunResult result;
    QStringList branches;
    at(QStringLiteral("Branches"), [&] {
        QString sql = QStringLiteral("SELECT CODE FROM %1 WHERE coalesce(CODE, '') <> ''").arg(table("BRANCHMST"));
        QVariantList args;
        if (!run.branch.isEmpty() && run.branch != kAll) {
            sql += QStringLiteral(" AND CODE = ?");
            args << run.branch;
        }
        branches = readCodes(sql + QStringLiteral(" ORDER BY CODE"), args);
    });
    const QDir root(run.exportFolder);
    for (const QString& branch : branches) {
        if (!common::IsSafeFileName(branch)) {
            result.skipped << branch;
            continue;
        }
        const QString folder = run.layout == FolderLayout::DateFolder
                                   ? QDir(root.filePath(run.runDate)).filePath(branch)
                                   : QDir(root.filePath(branch)).filePath(run.runDate);
        at(QStringLiteral("Branch ") + branch, [&] { makeFolder(folder); });
        Scope scope;
        scope.branch = branch;
        for (const Step& step : kSteps) {
            if (!run[step.report].ticked) continue;
            at(QStringLiteral("Branch %1, %2").arg(branch, QLatin1String(step.caption)), [&] {
                tell(run, branch + QLatin1String(step.stepText));
                const Report rep = reportOf(step.report, run, scope);
                const report::Definition def = layoutOf(rep, kCharsPerInch);
                const SqlStatement s = orderedStatement(rep);
                report::Data rows;
                common::readReport(common::session().Con1, [&] { rows = report::query(common::session().Con1, s.sql, s.args); });
                const QString path = QDir(folder).filePath(QLatin1String(step.file));
                writeClientFile(def, rep, rows, path);
                result.written << path;
            });
        }
    }
    return result;
}

TextRunResult CLIENTWISE(const TextRun& run) {
    const common::UnnarrowedReports plain;
    // Thousands of small files: flushed to disk together, not one by one.
    const files::DeferredFlush flushAtEnd;
    TextRunResult result;
    for (const Step& step : kSteps)
        if (step.suffix && run[step.report].ticked) clientBlock(step, run, result);
    return result;
}

TextRunResult runBranchTextFiles(const TextRun& run) {
    checkRun(run);
    return run.layout == FolderLayout::ClientWise ? CLIENTWISE(run) : runPerBranch(run);
}

}  // namespace exports::branch
