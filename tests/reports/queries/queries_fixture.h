/*
 * Turns a few described rows into database contents and a built statement into comparable text. A
 * test sets the fields that matter in a Trade, Bill or Entry, and QuerySuite binds them into
 * inserts. The free functions then call the report builders with mostly fixed arguments, run()
 * executes the SQL they return, and cell() or cells() read the result. Connection and schema are
 * set once per suite and shared by its tests, while SetUp empties tables and resets session values
 * before each test, so rows must be inserted after it.
 */
#pragma once
// A suite on its own company database with the session pointed at it, small builders of clients,
// trades, bills and ledger entries, and the runner of a built statement.

#include <QDate>
#include <QString>
#include <QVariant>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"
#include "platform/report/report.h"
#include "reports/queries/report_queries.h"
#include "support/db_fixture.h"

namespace querytest {

using reports::SqlStatement;

// This text goes to the builders and kDate below goes into the inserted rows, so both must name
// the same day. Changed apart, the default rows fall outside the queried period.
inline const QString kDay = QStringLiteral("17-12-2026");      // the trade date
inline const QDate kDate{2026, 12, 17};
// Lies after kDate, so a trade with the default expiry still counts as running on the queried day.
inline const QDate kLater{2026, 12, 31};                        // expiry of the running contracts

// Numbers are held as text so that the server parses them exactly, without a detour through
// double. A null pointer is stored as SQL NULL. Designated initializers must follow the order of
// the members, so moving one breaks the tests that name them.
struct Trade {
    const char* client = "A";
    const char* type = "FUTSTK";
    const char* symbol = "INFY";
    QDate expiry = kLater;
    const char* option = nullptr;
    const char* strike = nullptr;
    // Signed: a positive quantity is a purchase and a negative one a sale.
    const char* qty = "10";
    const char* price = "100";
    const char* brok = "0";
    const char* status = "11";
    // Left null by default, and the net position cases expect such trades under NFO.
    const char* exchange = nullptr;
    QDate date = kDate;
    const char* contract = nullptr;  // SECURITYNAME; type + symbol when missing
};

// Holds just what varies between bills. The charges are constants inside bill().
struct Bill {
    const char* client = "A";
    const char* billNo = "FDLY";     // the type; "/client-ddmm" is added
    const char* exchange = "NFO";
    const char* netAmt = "0";
    QDate date = kDate;
};

// Both amounts default to null, which suits charge entries that carry brokerage and tax alone. A
// test sets the side it needs.
struct Entry {
    const char* party = "A";
    QDate date = kDate;
    const char* debit = nullptr;
    const char* credit = nullptr;
    const char* billNo = nullptr;
    // A test that needs an entry without a settlement has to pass nullptr explicitly, since
    // leaving the field out stores F.
    const char* settNo = "F";
    const char* narr = nullptr;
    const char* scripCd = nullptr;
    const char* brok = nullptr;
    const char* stax = nullptr;
    const char* etaxClient = nullptr;
    const char* segment = nullptr;  // the exchange whose run posted it; none reads as NFO
};

// The batch export's calls, with the arguments the cases change.
inline SqlStatement registerQuery(const QString& table, const QString& basis = "N", const QString& merge = "N",
                           const QString& sort = "clnt") {
    // The period is the single day kDay, and sort is passed for both sort arguments.
    return reports::GetTradeRegisterQuery(table, kDay, kDay, {}, {}, {}, {}, true, true, {}, {}, false, false, {}, {}, {}, false, false,
                                 false, false, sort, sort, "N", basis, "N", "N", "NFO", "N", {}, merge);
}
// Builds the statement without running it, and a turnover basis the builder does not know throws
// at this point. kDay serves as both ends of the period and again as the later date argument.
inline SqlStatement netPosition(const QString& table = "SLBTRNMAST", bool marketRate = false, const QString& expiry = {},
                         bool finBal = false, const QString& margin = "N", const QString& summarize = "N",
                         const QString& branch = {}, const QString& basis = "SP") {
    return reports::GetNetPositionQuery(table, kDay, kDay, branch, {}, {}, {}, {}, {}, expiry, true, false, {}, {}, false, false,
                               marketRate, {}, {}, {}, "1", basis, false, finBal, {}, "N", margin, kDay, {}, "N", "NFO", "N",
                               "Y", summarize);
}
inline SqlStatement exposure(const QString& basis = "SP") {
    return reports::GetExposureQuery(kDay, kDay, {}, {}, {}, {}, {}, false, false, {}, 0, "ALL", basis, "NFO");
}
// The period is all of December 2026, so it contains kDate, and entries dated in November feed the
// opening balance.
inline SqlStatement ledger(const QString& entryClass = "All", const QString& opening = "Y") {
    return reports::GetLedgerQuery("01-12-2026", "31-12-2026", {}, {}, {}, {}, entryClass, {}, {}, {}, false, true, opening, false);
}

class QuerySuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        // The base class goes first because db() and owner(), which it provides, are copied into
        // the session right after.
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
    }
    static void TearDownTestSuite() {
        // The session's handle on the connection is dropped before the base class tears down,
        // since a QSqlDatabase copy keeps the connection in use.
        common::session().Con1 = QSqlDatabase();
        DbSuite::TearDownTestSuite();
    }
    // Covers the tables listed here. A test that fills another one, as with FOCTRNMAST, has to
    // empty it itself.
    void SetUp() override {
        for (const char* table : {"PARTYMST", "SLBTRNMAST", "FOBILL", "PARTYTRN", "TAX_DETAIL", "SLB_MG02", "FOMARGIN",
                                  "FODAILYPRICE", "STTFILEFO", "INSP_PARA", "BRANCHMST", "REPORTMSGFO", "BALANCEFILE",
                                  "TRNMAST", "SHAREMST", "DELV100", "SETTFILE", "FOCBILL", "PARA_FIXES"})
            sql("DELETE FROM " + t(table));
        // The session is shared by all tests in the process, so a value one test changes, such as
        // the company name, would otherwise reach the next.
        common::session().SelectedParties = {};
        common::session().ConsiderPrintTag = false;
        common::session().SoftType = QStringLiteral("MAIN");
        common::session().CompanyName = QStringLiteral("Velmora Test Broker");
        // An update, not an insert, so PARA must already hold its row. The tests depend on these
        // values: the account codes select charge entries, and STAXPER 10 turns a brokerage of 7
        // into a tax of 0.7.
        sql("UPDATE " + t("PARA") + " SET FOCMID = 'OWN', STAXCD = 'STAX', NSETAXCD = 'NSET', STAMPDUTYCONTROL = 'STMP', "
                                    "COMPANY = 'Velmora Test Broker', STAXPER = 10, FONSETAX = 0.5");
        sql("UPDATE " + t("PARAMETERS") + " SET GEMARGINPER = NULL");
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    // A null pointer gives an invalid QVariant, which is bound as NULL, whereas "" stays an empty
    // string. The two must not be mixed up in expected rows.
    static QVariant text(const char* v) { return v ? QVariant(QString::fromLatin1(v)) : QVariant(); }

    // A client of branch B1; print flags as given (none when null).
    static void client(const QString& code, const QVariant& printTags = {}, const QString& branch = QStringLiteral("B1")) {
        // The flags C and N are fixed starting values. Tests that need others update PARTYMST
        // after this insert.
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, BRANCHIND, PRINTTAGS, FOBROKFLAG, FOSTAX) "
                                             "VALUES (?, ?, ?, ?, 'C', 'N')",
            {code, "Client " + code, branch, printTags});
    }
    static void trade(const Trade& x) {
        // FUTSTK and INFY give FUTSTKINFY, the name under which price() rows are stored, so a
        // trade finds its closing price without naming the contract.
        const QString contract = x.contract ? QString::fromLatin1(x.contract)
                                            : QString::fromLatin1(x.type) + QString::fromLatin1(x.symbol);
        // One price fills both TRADEPRICE and NETPRICE. The numbers are bound as text, hence the
        // numeric casts, and a null passes through them unchanged.
        sql("INSERT INTO " + t("SLBTRNMAST") +
                " (CLIENTCODE, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, SECURITYNAME, "
                "TRN_QTY, TRADEPRICE, NETPRICE, TRADESTATUS, TRN_BROK, EXCHANGE, TRADE_TIME) "
                "VALUES (?, ?, ?, ?, ?, ?, ?::numeric, ?, ?::numeric, ?::numeric, ?::numeric, ?, ?::numeric, ?, '10:00:00')",
            {text(x.client), x.date, text(x.type), text(x.symbol), x.expiry, text(x.option), text(x.strike), contract,
             text(x.qty), text(x.price), text(x.price), text(x.status), text(x.brok), text(x.exchange)});
    }
    // For the default bill this gives FDLY/A-1712: type, client, then day and month.
    static QString billNo(const Bill& b) {
        return QStringLiteral("%1/%2-%3").arg(QLatin1String(b.billNo), QLatin1String(b.client), b.date.toString("ddMM"));
    }
    static void bill(const Bill& b) {
        // The constant charges agree with one another: the total STAX of 3.5 is the sum of the
        // three parts 2, 1 and 0.5.
        sql("INSERT INTO " + t("FOBILL") +
                " (BDATE, BILLDATE, CLIENTID, BILLNO, EXCHANGE, BROK, STAX_BROK, NSETAX, STAX_NSETAX, STAMP, STAX_STAMP, "
                "STAX, NETAMT, STTAMT) VALUES (?, ?, ?, ?, ?, 20, 2, 10, 1, 5, 0.5, 3.5, ?::numeric, 7)",
            {b.date, b.date, text(b.client), billNo(b), text(b.exchange), text(b.netAmt)});
    }
    static void entry(const Entry& e) {
        // One date fills WDATE, VALUE_DATE and TR_DATE, so a test cannot tell from these rows
        // which of them a statement filters on.
        sql("INSERT INTO " + t("PARTYTRN") +
                " (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, DEBIT, CREDIT, BILLNO, SETTNO, NARR, SCRIPCD, BROK, STAX, ETAX_CLIENT, "
                "SEGMENT) VALUES (?, ?, ?, ?, ?::numeric, ?::numeric, ?, ?, ?, ?, ?::numeric, ?::numeric, ?, ?)",
            {text(e.party), e.date, e.date, e.date, text(e.debit), text(e.credit), text(e.billNo), text(e.settNo),
             text(e.narr), text(e.scripCd), text(e.brok), text(e.stax), text(e.etaxClient), text(e.segment)});
    }
    static void price(const QString& contract, const char* close, const char* strike = nullptr, const char* option = nullptr) {
        // Prices are dated kDate. Strike and option type stay null for a future and must match the
        // trade's for an option.
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE) "
                                                 "VALUES (?, ?, ?::numeric, ?, ?::numeric)",
            {kDate, contract, text(strike), text(option), text(close)});
    }

    static report::Data run(const SqlStatement& s) { return report::query(db(), s.sql, s.args); }
    // The rows in an order of the test's own (the statements leave the order to the layouts).
    static report::Data run(const SqlStatement& s, const QString& orderBy) {
        // The statement becomes a subquery, so orderBy can name its output columns and nothing
        // inside it. The text is pasted in, which lets callers add NULLS LAST.
        return report::query(db(), "SELECT * FROM (" + s.sql + ") q ORDER BY " + orderBy, s.args);
    }
    // A value of a row as the report reads it: numbers without trailing zeros, dates dd-mm-yyyy.
    static QString cell(const report::Data& d, int row, const char* field) {
        const int at = d.indexOf(QLatin1String(field));
        // A missing field yields a readable text instead of an index of -1, so the comparison
        // fails and shows the name.
        if (at < 0) return QStringLiteral("<no field %1>").arg(QLatin1String(field));
        const QVariant v = d.rows[row][at];
        if (v.isNull()) return QStringLiteral("<null>");
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString("dd-MM-yyyy");
        // The text decides, not the column type, so a cheque number like 12345 is also treated as
        // a number. With scale removed, 100.0000 and 100 compare equal.
        bool number = false;
        v.toString().toDouble(&number);
        return number ? db::decimalToText(db::decimalFromText(v.toString())) : v.toString();
    }
    // The values of one field over the rows, in row order.
    static QStringList cells(const report::Data& d, const char* field) {
        QStringList out;
        for (int i = 0; i < d.rows.size(); ++i) out << cell(d, i, field);
        return out;
    }
};

}  // namespace querytest
