#pragma once
// Two branch groups: NORTH (the head office HO and branch B1, both with BRGROUP) and S1 (a branch
// without a group, its own group). Clients C1 (B1), C2 (S1), C0 (no branch, so the head
// office's) and a bank account of S1 that is no client. Ledger, trades, bills, prices and masters
// of each, dated in March (before the from-date) and April 2026.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/output/export_schema.h"
#include "common/refusal.h"
#include "common/session.h"
#include "exports/branch/branch_export.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace branchtest {

using namespace exports::branch;

class BranchSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().COMDB.clear();
        common::session().dbuser.clear();
        prepareExportSchema(db());
        sql("DELETE FROM " + t("BRANCHMST"));
        sql("DELETE FROM " + t("PARTYMST"));
        sql("DELETE FROM " + t("PARA"));
        sql("INSERT INTO " + t("PARA") + " (NSETRDID) VALUES ('OWN1')");
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, BRGROUP) VALUES ('HO', 'NORTH'), ('B1', 'NORTH'), ('S1', NULL)");
        sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, BRANCHIND, GROUPCODE) VALUES ('C1', 'B1', 'Sundry Debtors/Creditors'), "
            "('C2', 'S1', 'Sundry Debtors/Creditors'), ('C0', NULL, 'Sundry Debtors/Creditors'), ('BANK', 'S1', 'Bank Accounts')");
        for (const QString c : {"C0", "C1", "C2"}) {
            const QVariantList a{c};
            sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE) VALUES (?, '2026-04-02'), (?, '2026-03-02')", {c, c});
            sql("INSERT INTO " + t("DEMATLGR") + " (CLIENTCD, DDATE) VALUES (?, '2026-04-02'), (?, '2010-03-02')", {c, c});
            sql("INSERT INTO " + t("SLBTRNMAST") + " (CLIENTCODE, TRADE_DATE) VALUES (?, '2026-04-02'), (?, '2026-03-02')", {c, c});
            sql("INSERT INTO " + t("VOUFILE") + " (CLIENTCODE, VOUDATE) VALUES (?, '2026-04-02'), (?, '2026-03-02')", {c, c});
            sql("INSERT INTO " + t("FOBILL") + " (CLIENTID, BDATE) VALUES (?, '2026-04-02')", a);
            sql("INSERT INTO " + t("STTFILEBSE") + " (CLIENTCODE, STTDATE) VALUES (?, '2026-04-02')", a);
            sql("INSERT INTO " + t("PARTYCONT") + " (PARTY_CD, PDATE) VALUES (?, '2026-04-02'), (?, '2026-03-31')", {c, c});
            sql("INSERT INTO " + t("BANKDETAILS") + " (CLIENTCODE) VALUES (?)", a);
            sql("INSERT INTO " + t("BALANCEFILE") + " (PARTY_CODE) VALUES (?)", a);
        }
        // The bank's entry posted for C1 travels with C1.
        sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, ETAX_CLIENT, WDATE) VALUES ('BANK', 'C1', '2026-04-03'), ('BANK', 'C2', '2026-04-03')");
        // C1's trades: on its own id, empty id, the member's own id, the default own id.
        sql("INSERT INTO " + t("TRNMAST") + " (TRN_CLIENTCD, TRN_DATE, TRN_ORGCLIENTID) VALUES ('C1', '2026-04-02', 'C1'), "
            "('C1', '2026-04-02', NULL), ('C1', '2026-04-02', 'OWN1'), ('C1', '2026-04-02', 'CNSE'), ('C2', '2026-04-02', 'C2'), "
            "('C1', '2026-03-02', 'C1')");
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM) VALUES ('S-APR', '2026-04-01'), ('S-MAR', '2026-03-01')");
        sql("INSERT INTO " + t("RATEFILE") + " (RATE_CODE, RATE_SETTNO) VALUES ('A', 'S-APR'), ('A', 'S-MAR')");
        sql("INSERT INTO " + t("CLGRATE") + " (CLG_SCRIPCD, CLG_SETTNO) VALUES ('A', 'S-APR'), ('A', 'S-MAR')");
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE) VALUES ('2026-04-02'), ('2026-03-02')");
    }
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toLocal8Bit());
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static QString x(const QString& table) { return common::exportSchema() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }

    // A request with the sections ticked, every date box at the text given.
    static Request request(const QString& group, const QStringList& boxes, const QString& date = "01-04-2026") {
        Request r{group, "/tmp/unused.DAT", {}, false, nullptr};
        for (const QString& b : boxes) r.ticked.insert(b, date);
        return r;
    }
    static QStringList allBoxes() {
        QStringList out;
        for (const Section& s : sections()) out << s.box;
        return out;
    }
    static void run(const Request& r) { copyForExport(db(), checkRequest(r)); }
    // The sorted values of a column of an export table.
    static QStringList values(const QString& table, const QString& column) {
        return rows(QStringLiteral("SELECT coalesce(%1::text, '-') FROM %2 ORDER BY 1").arg(column, x(table)));
    }
    // "TABLENAME|FROMDATE|IMP_FLAG" of every export-master row.
    static QStringList master() {
        return rows("SELECT TABLENAME, to_char(FROMDATE, 'DD-MM-YYYY'), IMP_FLAG FROM " + x("EXPORTMASTER") + " ORDER BY 1");
    }
    // "title|text" of the refusal, or "no refusal".
    template <class F>
    static QString refusal(F f) {
        try {
            f();
        } catch (const common::Refusal& r) {
            return r.title() + "|" + r.text();
        }
        return "no refusal";
    }
    QString folder() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

}  // namespace branchtest
