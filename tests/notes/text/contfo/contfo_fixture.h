#pragma once
// The company of the contract-note layout tests: a client without trades, one with option and
// futures trades of the day and its bills, one with 21 trades (one of them without a security
// name) and one numbered on two exchanges; the run of a layout by name and the file's pages.

#include <gtest/gtest.h>

#include "../notes_fixture.h"
#include "notes/text/layouts.h"

namespace contfotest {

using namespace notestest;

inline const QString kRule = QString(10, ' ') + QString(130, '-');

inline QString RPAD(const QString& text) { return QString(10 - text.size(), ' ') + text; }

class Contfo : public NotesSuite {
protected:
    static notes::ContractNoteFilter range() {
        notes::ContractNoteFilter f;
        f.dateFrom = kDay.toString("dd-MM-yyyy");
        f.dateTo = f.dateFrom;
        return f;
    }
    notes::RunOutcome run(const QString& name, const notes::ContractNoteFilter& f = range()) {
        const notes::TextLayout* layout = notes::findLayout(name);
        EXPECT_NE(layout, nullptr) << name.toStdString();
        notes::TextRunHooks hooks;
        hooks.written = [this] { ++messages_; };
        hooks.startScript = [this](const QString& s) { scripts_ << s; };
        return notes::runTextLayout(*layout, db(), owner(), f, reportPath(), hooks);
    }
    static void bill(const QString& client, const char* kind, const char* stax, const char* nsetax, const char* stt = "0",
                     const char* stamp = "0", const QString& exchange = "NFO") {
        sql("INSERT INTO " + t("FOBILL") + " (BDATE, CLIENTID, BILLNO, EXCHANGE, STAX, NSETAX, STTAMT, STAMP) "
            "VALUES (?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric)",
            {kDay, client, QString(kind) + "/" + client, exchange, stax, nsetax, stt, stamp});
    }
    // A client without trades, one with option and futures trades of the day and its bills, one
    // with 21 trades (one of them without a security name) and one numbered on two exchanges.
    static void company() {
        sql("UPDATE " + t("PARA") + " SET PLACE = 'PUNE', AUTHSIGN1 = 'R. Mehta'");
        sql("UPDATE " + t("PARAMETERS") + " SET COMP_OFF_NAME = 'S. Rao', COMP_OFF_EMAIL = 'comp@firm.in', "
            "COMP_OFF_CONT_NO = '022 4000 1000', GRIV_EMAIL = 'grievance@firm.in'");
        sql("DELETE FROM " + t("BRANCHMST"));
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, ADD1, ADD2, ADD3, PHNOS) VALUES ('HO', 'Head Office', 'Fort', 'Mumbai', "
            "'022 2200 1100'), ('BR2', 'Branch Two', 'Camp', 'Pune', '020 2600 2600')");
        client("C0", "Zero Ltd");
        contract("C0", kDay, "NSE/FO1", 1);
        client("C1", "Alpha Traders");
        contract("C1", kDay, "NSE/FO2", 2);
        trade({.client = "C1", .tradeNo = 1, .qty = 100, .price = "1234.5", .brok = "12"});
        trade({.client = "C1", .tradeNo = 2, .qty = -50, .price = "20.25", .brok = "1.5"});
        trade({.client = "C1", .tradeNo = 3, .qty = 200, .price = "15", .brok = "3", .security = "FUTSTKINFY27JUN2013",
               .instrument = "FUTSTK", .option = "FX", .strike = "0"});
        sql("UPDATE " + t("SLBTRNMAST") + " SET ORDERNO = 1234567890123456 WHERE TRADENO = 1");
        ledger("C1", {}, "OPTDLY/1", "WNSETAX", "1.10");
        ledger("C1", {}, "FDLY/1", "WNSETAX", "0.40");
        ledger("C1", {}, "OPTDLY/1", "DEBIT", "250.75");
        ledger("STAMP", "C1", "OPTDLY/1", "CREDIT", "2");
        stt("C1", "12.5");
        bill("C1", "OPTDLY", "3.21", "1.10", "12.5", "2");
        bill("C1", "FDLY", "1", "0.40");
        bill("C1", "OPEXP", "0.5", "0.2");
        client("C2", "Beta & Co", "BR2");
        contract("C2", kDay, "NSE/FO3", 3);
        for (int i = 1; i <= 21; ++i)
            trade({.client = "C2", .tradeNo = 100 + i, .qty = i % 3 ? 10 * i : -5 * i, .price = "101.25", .brok = "1.5",
                   .security = "FUTSTKTCS27JUN2013", .instrument = "FUTSTK", .option = "FX", .strike = "0"});
        sql("UPDATE " + t("SLBTRNMAST") + " SET SECURITYNAME = NULL WHERE TRADENO = 105");
        ledger("C2", {}, "FDLY/2", "WNSETAX", "0.75");
        client("C3", "Gamma Investments");
        contract("C3", kDay, "NSE/FO4", 4, "NFO");
        contract("C3", kDay, "BSE/FO1", 5, "BFO");
        trade({.client = "C3", .tradeNo = 300, .qty = 30});
        trade({.client = "C3", .tradeNo = 301, .qty = -40, .exchange = "BFO"});
        bill("C3", "OPTDLY", "4.44", "2.22", "0", "0", "NFO");
        bill("C3", "OPTDLY", "7.77", "3.33", "0", "0", "BFO");
        sql("UPDATE " + t("FOBILL") + " SET TAX1 = 0.25, STAX_TAX1 = 0.03, TAX2 = 0.5, STAX_TAX2 = 0.06 WHERE CLIENTID = 'C1'");
        sql("DELETE FROM " + t("TAX_DETAIL"));
        sql("INSERT INTO " + t("TAX_DETAIL") + " (EXCHANGE, TAXTYPE, NARRATION) VALUES ('FO', 'TAX1', 'Clearing Fee'), "
            "('CM', 'TAX2', 'Other'), ('FO', 'TAX2', NULL)");
    }
    // The trade lists' company: the firm's signatories, grievance e-mail and stamp-duty effect date
    // (the day after the trades, so the ledger gives the stamp duty), C1's short code and
    // brokerage per unit, and the stamp-duty entries of the ledger (one of another settlement).
    static void tradeListCompany() {
        company();
        sql("UPDATE " + t("PARA") + " SET EMAIL = 'care@firm.in', AUTHSIGN2 = 'K. Iyer', FOSTAMPONBILLEFFECTDATE = ?",
            {kDay.addDays(1)});
        sql("UPDATE " + t("PARTYMST") + " SET SHORTNM = 'ALPHA1' WHERE PAR_CODE = 'C1'");
        sql("UPDATE " + t("SLBTRNMAST") + " SET BROKROUND = TRN_BROK / abs(TRN_QTY) WHERE CLIENTCODE = 'C1'");
        stampEntry("C1", "F&O", "0.75");
        stampEntry("C1", "F", "9");
        stampEntry("C3", "X", "0.30");
    }
    static void stampEntry(const QString& client, const QString& settlement, const char* amount) {
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, SCRIPCD, TRN_FLAG, VALUE_DATE, SETTNO, DEBIT) "
            "VALUES (?, 'F&OSTM', 'F', ?, ?, ?::numeric)",
            {client, kDay, settlement, QString::fromLatin1(amount)});
    }
    // The pages of the file, split at the form-feed lines.
    static QList<QStringList> pages(const QStringList& lines) {
        QList<QStringList> out{{}};
        for (const QString& l : lines) {
            if (l == "\f") out << QStringList();
            else out.last() << l;
        }
        if (out.last().isEmpty()) out.removeLast();
        return out;
    }
    int messages_ = 0;
    QStringList scripts_;
};

}  // namespace contfotest
