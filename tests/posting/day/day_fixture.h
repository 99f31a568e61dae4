#pragma once
// One SLB day of a fresh company, set up through the routines the windows call, in the order an
// operator works: the settlements, the ledger accounts, the clients (Client Master), the
// parameters (Parameters), a brokerage rate on value (Brokerage Structure), GST and the charges
// (Tax Detail, Service Tax Master), the exchange's trade file imported and transferred (Trade
// Import), the brokerage recalculated (Brokerage Recalculation) and the bills posted (Bill
// Posting). The day is built once for the suite; each test reads what it left.
//
// Wednesday 16-12-2026, contract FUTSTKINFY30DEC2026 (closing 12.60), settlement SL001, return
// settlement SR2001 on the expiry 30-12-2026; M1 is the broker's clearing-member pool code:
//   CL1  lends 100 at 12.50 (trade 1001);
//   CL2  borrows 100 at 12.50 and lends 40 at 13.00 (trades 1002, 1003).
// Brokerage 0.5 % of value; transaction charges 0.0005 of turnover, bearing GST; stamp duty at the
// default rate; GST at CGST 9 % + SGST 9 % (both states 27), IGST 18 %.
//
// Set up by SQL, for want of a window: the closing price (the price file import), the branch's row
// and the company's default GST state (DEF_STCODE has no window), the settlement calendar and the
// control accounts.

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "app/session_schema.h"
#include "common/session.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/clients/client_save.h"
#include "masters/taxes/tax_masters.h"
#include "params/param_save.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/bills/bill_posting.h"
#include "support/db_fixture.h"
#include "trades/brokerage/recalculation.h"
#include "trades/import/trade_import.h"

namespace daytest {

inline const QDate kDay{2026, 12, 16};
inline const QDate kPostingDate{2026, 12, 17};
inline const QString kSlb = QStringLiteral("SLB");
inline const QStringList kClients{QStringLiteral("CL1"), QStringLiteral("CL2")};

class DaySuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        folder_ = new QTemporaryDir;
        qputenv("VELMORA_HOME", folder_->path().toLocal8Bit());
        common::Session& s = common::session();
        s.Con1 = db();
        s.user = owner();
        s.LoginUserId = QStringLiteral("ADMIN");
        s.LoginRecordId = QStringLiteral("00");
        s.IsAdminUser = true;
        s.FoNewSecurity = QStringLiteral("Y");
        s.CompanyName = QStringLiteral("VELMORA BROKING");
        s.FinYearTo = QDate(2027, 3, 31);
        s.exchange = kSlb;
        // What the login and the start of a session add to a fresh company.
        app::runLoginSchemaSteps();
        app::runConnectSchemaSteps();
        ui::Recorder boxes;  // the import's "Trade Imported Successfully" is answered OK
        step("settlements", settlements);
        step("accounts", accounts);
        step("clients", [] {
            for (const QString& c : kClients + QStringList{QStringLiteral("M1")}) saveClient(c);
        });
        step("parameters", parameters);
        step("brokerage rate", brokerageRate);
        step("taxes", taxes);
        step("trade import", importTrades);
        step("brokerage recalculation", recalculate);
        step("bill posting", [] { posted_ = bills::postSingleDay(request(), {}); });
        shown_ = boxes.texts();
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
        DbSuite::TearDownTestSuite();
    }

    // A step of the day; an error names the step (the later steps still run, and fail in turn).
    static void step(const char* name, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }

    static QString t(const char* table) { return db::qualified(owner(), QString::fromLatin1(table)); }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    static QVariant value(const QString& statement, const QVariantList& args = {}) { return db::scalar(db(), statement, args); }

    // ---- the day's set-up, step by step

    static void settlements() {
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('SL001', DATE '2026-12-14', DATE '2026-12-18'), "
            "('SQ001', DATE '2026-12-14', DATE '2026-12-18'), ('SR2001', DATE '2026-12-30', DATE '2026-12-30')");
        sql("INSERT INTO " + t("REV_SETTNO") + " (TYPE, EXPDATE, NSESETTNO) VALUES ('1', DATE '2026-12-30', 'SLR2001')");
        sql("INSERT INTO " + t("SHAREMST") + " (SH_CODE, SH_SYMBOL, SH_SERIES, ISINCODE) VALUES ('INF01', 'INFY', 'EQ', 'INE009A01021')");
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME, BRACOPENCHARGEYN) SELECT 'HO', 'HEAD OFFICE', 'N' "
            "WHERE NOT EXISTS (SELECT 1 FROM " + t("BRANCHMST") + " WHERE CODE = 'HO')");
    }
    // The ledger accounts the charges post to, and the clearing bank.
    static void accounts() {
        for (const char* a : {"STAX", "NSETAX", "STAMP", "STT", "BANK1", "BROK"})
            sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME, ACSTATUS) VALUES (?, ?, 'Enabled')",
                {QString::fromLatin1(a), QStringLiteral("Account ") + QLatin1String(a)});
    }
    // A client of the SLB segment as the Client Master saves it: service tax, transaction
    // charges and stamp duty applied, no STT; the clearing member's pool code with none.
    static void saveClient(const QString& code) {
        const int n = kClients.indexOf(code) + 1;
        const QString charged = n > 0 ? QStringLiteral("Y") : QStringLiteral("N");
        clients::ClientInput in;
        in.form = {{"clntcode", code},   {"CLNTNAME", "CLIENT " + code}, {"ACSTATUS", "Enabled"},
                   {"itaxno", QStringLiteral("ABCDE%1F").arg(1230 + n)}, {"phnos", "022-2345"}, {"IntroDate", "01-04-2024"},
                   {"branchIND", "HO"},   {"Check4", "1"},            {"Combo4", kSlb},
                   {"FOSTAX", charged},   {"FOBROKFLAG", "C"},        {"BROKUPTODEC", "2"},
                   {"FONSETAX", charged}, {"STAMPDUTYAPPLIED", charged}, {"FOSTT", "N"},
                   {"STAX_FONSETAX", "N"}, {"RSTAX_FOSTAMP", "N"},    {"mobileno", QStringLiteral("98765432%1").arg(10 + n)},
                   {"Frame2", "Debit"},   {"CITY", "PUNE"},
                   {"STATE", "MAHARASHTRA"}, {"pincode", "411001"},   {"EmailNo", code.toLower() + "@client.test"},
                   {"dpcode", "IN300001"}, {"dpaccountno", QStringLiteral("1000000%1").arg(n + 1)}, {"dptype", "NSDL"}};
        in.rights = clients::loadClientRights();
        const clients::SaveOutcome o = clients::saveClient(in, [](const QString&) { return true; });
        QStringList why;
        for (const clients::Notice& x : o.notices) why << x.text;
        ASSERT_TRUE(o.saved) << code.toStdString() << ": " << why.join(" / ").toStdString();
    }
    // Parameters of the SLB exchange: the accounts, the clearing member, service tax at 0 from
    // GST's start (GST comes from the Service Tax Master), transaction charges and stamp duty on
    // the bills, postings one working day after the trade date.
    static void parameters() {
        params::AddParam1Columns();
        const params::FieldTexts loaded = params::LoadParam1(kSlb);
        params::FieldTexts now = loaded;
        for (const auto& [field, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"TxtSTAXCD", "STAX"},
                 {"TxtNSETAXCD", "NSETAX"},
                 {"TxtSTAMPDUTYCONTROL", "STAMP"},
                 {"TxtFOSTTCONTROLACCOUNT", "STT"},
                 {"TxtFOCMID", "M1"},
                 {"TxtFOCLGBANK", "BANK1"},
                 {"TxtSTAXPER", "0"},
                 {"DtSTAXFORCEDATE", "01-07-2017"},
                 {"TxtSTAXPER8", "15"},
                 {"TxtFONSETAX", "0.0005"},
                 {"DtFOSTAMPONBILLEFFECTDATE", "01-04-2026"},
                 {"TxtMTMDAYS", "1"},
             })
            now.insert(QLatin1String(field), QLatin1String(text));
        ASSERT_FALSE(params::CheckParam1(now).has_value()) << params::CheckParam1(now)->text.toStdString();
        params::SaveParam1(kSlb, loaded, now, true);
        // No window holds the company's default GST state.
        sql("UPDATE " + t("PARA") + " SET DEF_STCODE = '27'");
    }
    static void brokerageRate() {
        brokerage::SlabEntry e;
        e.family.client = brokerage::kCommonClient;
        e.family.kind = QStringLiteral("NN");
        e.family.exchange = kSlb;
        e.rangeText = brokerage::kFirstRange;
        e.fixed = QStringLiteral("0.5");
        e.basis = QStringLiteral("Value");
        brokerage::saveSlab(e);
    }
    static void taxes() {
        const taxes::Schema s = taxes::Schema::ofSession();
        taxes::ensureTaxTables(s);
        taxes::TaxDetailRow stamp{kSlb, QStringLiteral("STAMPDUTY"), QStringLiteral("Stamp Duty"), QStringLiteral("STAMP"), {}};
        taxes::saveTaxDetail(s, stamp);
        taxes::TaxDetailRow trnx{kSlb, QStringLiteral("TRXNTAX"), QStringLiteral("Trn Charges"), QStringLiteral("NSETAX"), {}};
        trnx.gst = QStringLiteral("Y");
        taxes::saveTaxDetail(s, trnx);
        for (const auto& [code, rate] : {std::pair{"CGST", "9"}, std::pair{"SGST", "9"}, std::pair{"IGST", "18"}})
            taxes::saveStaxRows(s, QLatin1String(code), {{"01-07-2017", "31-12-2050", "Y", QLatin1String(rate)}});
    }
    static void importTrades() {
        const QString path = folder_->filePath(QStringLiteral("16122026_12345.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1001,11,INFY,1,30 Dec 2026,,,,1,U1,,2,100,12.50,,CL1,12345,,,,16 Dec 2026 10:00:01,,5001,,16 Dec 2026 09:59:00\r\n"
                "1002,11,INFY,1,30 Dec 2026,,,,1,U1,,1,100,12.50,,CL2,12345,,,,16 Dec 2026 10:00:02,,5002,,16 Dec 2026 09:59:00\r\n"
                "1003,11,INFY,1,30 Dec 2026,,,,1,U1,,2,40,13.00,,CL2,12345,,,,16 Dec 2026 10:00:03,,5003,,16 Dec 2026 09:59:00\r\n");
        f.close();
        trades::TradeImportFields fields;
        fields.tradeDate = QStringLiteral("16-12-2026");
        fields.exchange = kSlb;
        fields.normalSettNo = QStringLiteral("SL001");
        fields.auctionSettNo = QStringLiteral("SQ001");
        fields.basis = trades::ImportBasis::ActualCode;
        fields.fileName = path;
        fields.proAccount = QStringLiteral("M1");
        fields.brokerCode = QStringLiteral("M1");
        fields.memberId = QStringLiteral("12345");
        trades::ImportContext ctx = trades::ImportContext::fromSession();
        const trades::TradeImportResult r = trades::runTradeImport(ctx, fields);
        ASSERT_TRUE(r.committed);
        // The exchange's closing price of the day (the price file's import).
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE, EXCHANGE) "
            "VALUES (?, 'FUTSTKINFY30DEC2026', 0, 'FX', 12.60, 'SLB')",
            {kDay});
    }
    static void recalculate() {
        brokerage::RecalcRequest r;
        r.from = r.to = kDay;
        r.exchange = kSlb;
        brokerage::RecalcHooks hooks;
        hooks.enterLotSizes = [] { return true; };
        ASSERT_TRUE(brokerage::recalculateBrokerage(r, hooks).completed);
    }
    static bills::PostingRequest request() {
        bills::PostingRequest r;
        r.exchange = kSlb;
        r.day = kDay;
        // The dates Bill Posting proposes for the trade date.
        r.postingDate = bills::postingDateOf(kDay, true, kSlb);
        r.carryForward = bills::carryForwardOf(kDay);
        return r;
    }

    // ---- what the day left

    static db::Decimal decimal(const QString& statement, const QVariantList& args) {
        return db::decimalFromText(value(statement, args).toString());
    }
    // The client's ledger entry of its bill: debit less credit.
    static db::Decimal ledgerNet(const QString& client) {
        return decimal("SELECT coalesce(sum(DEBIT - CREDIT), 0)::text FROM " + t("PARTYTRN") + " WHERE PARTY_CD = ? AND BILLNO = ?",
                       {client, billNo(client)});
    }
    // What the bill's entries on an account (or accounts beginning with it) post: credit less debit.
    static db::Decimal ledgerCharge(const QString& client, const QString& accountPrefix) {
        return decimal("SELECT coalesce(sum(CREDIT - DEBIT), 0)::text FROM " + t("PARTYTRN") +
                           " WHERE BILLNO = ? AND ETAX_CLIENT = ? AND starts_with(PARTY_CD, ?)",
                       {billNo(client), client, accountPrefix});
    }
    // A charge of the client's bill as posted in FOBILL.
    static db::Decimal bill(const QString& client, const char* column) {
        return decimal(QStringLiteral("SELECT coalesce(%1, 0)::text FROM %2 WHERE BILLNO = ?").arg(QLatin1String(column), t("FOBILL")),
                       {billNo(client)});
    }
    static QString billNo(const QString& client) { return QStringLiteral("FDLY/%1-1612").arg(client); }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline bills::DayResult posted_;
    static inline QStringList shown_;  // the boxes the day's runs showed
};

}  // namespace daytest
