/*
 * Builds the databases that the transfer tests run on and gives them known rows before each test.
 * Once per suite it clones the databases, writes a libpq service file that names them and applies
 * the commodity and currency layouts; a query on a segment then goes through seg(), which connects
 * by service name. SetUp restores rows, not table layouts, so a test that alters a table has to
 * put it back. The segment number ties the parts together: it indexes the service and suffix
 * arrays and is also the number the transfer code uses.
 */
#pragma once
// The company database of the suite and five segment databases cloned from the test template,
// each reached as a connection service (SEG_BSE, SEG_FO, SEG_COM, SEG_CUR, SEG_SPOT; SEG_DOWN names
// a database that does not exist). The commodity and spot databases get the commodity layout
// (their own client columns, settings rows, new-client defaults and exchange rows), the currency
// database its CUPARTYMST, CUPARTYMST_FIXES and CUPARA. Each test starts with empty client tables
// everywhere, an empty registry and the source client A100.

#include <QSqlRecord>
#include <QWidget>
#include <QTemporaryFile>

#include "common/lookups.h"
#include "common/session.h"
#include "exports/transfer/client_transfer.h"
#include "platform/db/db.h"
#include "support/db_fixture.h"

namespace transfertest {

// The window's control of that name (a failure when there is none).
template <class W>
W* child(QWidget* w, const char* name) {
    // The search goes by object name and type. EXPECT is used because ASSERT needs a function
    // returning void, so after a failure the caller still receives the null pointer.
    W* c = w->findChild<W*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Both arrays are indexed by the transfer segment number, so their entries must keep that order
// and stay paired: transfer::BSE picks SEG_BSE here and the suffix _bse below.
inline const char* const kServices[] = {"SEG_BSE", "SEG_FO", "SEG_COM", "SEG_CUR", "SEG_SPOT"};
inline const char* const kSuffixes[] = {"_bse", "_fo", "_com", "_cur", "_spot"};

// A derived fixture with its own SetUp must call this one, or the rows of the previous test stay
// in place and A100 is not renewed.
class TransferSuite : public testsupport::DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        common::session().Con1 = db();
        common::session().user = owner();
        common::session().LoginRecordId = QStringLiteral("00");
        makeRightsTables();
        QString services;
        for (int s = 0; s < transfer::kSegments; ++s) {
            const QString name = databaseName() + kSuffixes[s];
            // A database left behind by a run that never reached its teardown would make the
            // CREATE below fail. PostgreSQL accepts neither statement inside a transaction block,
            // so none may be open on this connection.
            db::execute(db(), "DROP DATABASE IF EXISTS " + name);
            db::execute(db(), "CREATE DATABASE " + name + " TEMPLATE " + db::quoteIdent(testsupport::templateDatabase()));
            // One section per segment: for a company database x the first reads [SEG_BSE] and
            // dbname=x_bse. Host, port and user are not given, so libpq takes them from its
            // environment or its defaults.
            services += QString("[%1]\ndbname=%2\n").arg(kServices[s], name);
        }
        services += QString("[SEG_DOWN]\ndbname=%1_none\n").arg(databaseName());
        // The file is removed when its QTemporaryFile is destroyed, so the object stays on the
        // heap until the suite's teardown.
        services_ = new QTemporaryFile;
        services_->open();
        services_->write(services.toUtf8());
        // libpq opens the file by name, so the text must have left Qt's buffer before the first
        // connection.
        services_->flush();
        // This has to come before the layout calls below: they connect through seg(), and libpq
        // looks for the service file at the time it connects.
        qputenv("PGSERVICEFILE", services_->fileName().toUtf8());
        for (int s : {transfer::COM, transfer::SPOT}) commodityLayout(seg(s));
        currencyLayout(seg(transfer::CURR));
    }
    static void TearDownTestSuite() {
        // The links are closed before the drops because PostgreSQL refuses to drop a database with
        // open sessions; FORCE ends those that remain.
        for (const char* s : kServices) db::closeConnection(QString("link:") + s);
        for (const char* suffix : kSuffixes) db::execute(db(), "DROP DATABASE IF EXISTS " + databaseName() + suffix + " WITH (FORCE)");
        delete services_;
        DbSuite::TearDownTestSuite();
    }
    void SetUp() override {
        for (const char* registry : {"DBMAST", "DBMAST_SHARED"}) sql("DELETE FROM " + owner() + "." + registry);
        for (const char* table : {"PARTYMST", "BANKDETAILS", "STAXFILE", "SUBCLIENT", "BRANCHMST"}) sql("DELETE FROM " + t(table));
        for (int s = 0; s < transfer::kSegments; ++s) {
            // Clients of the currency database live in CUPARTYMST. The PARTYMST it got from the
            // template is not emptied here.
            const QString client = s == transfer::CURR ? "CUPARTYMST" : "PARTYMST";
            for (const QString& table : {client, QString("BANKDETAILS"), QString("STAXFILE"), QString("SUBCLIENT"), QString("BRANCHMST")})
                db::execute(seg(s), "DELETE FROM " + t(table));
            // A100 is a client of branch HO, so that branch exists in each segment database.
            db::execute(seg(s), "INSERT INTO " + t("BRANCHMST") + " (CODE, NAME) VALUES ('HO', 'Head Office')");
        }
        for (int s : {transfer::COM, transfer::SPOT}) {
            db::execute(seg(s), "DELETE FROM " + t("PARTYMST_FIXES"));
            db::execute(seg(s), "DELETE FROM " + t("PARA"));
            db::execute(seg(s), "DELETE FROM " + t("ACFIXES"));
            db::execute(seg(s), "INSERT INTO " + t("PARA") + " (EXCHANGE) VALUES ('MCX'), ('NCDEX'), ('ICEX')");
            defaults(s, "Y");
        }
        for (const char* table : {"CUPARTYMST_FIXES", "CUPARA", "ACFIXES"}) db::execute(seg(transfer::CURR), "DELETE FROM " + t(table));
        db::execute(seg(transfer::CURR), "INSERT INTO " + t("CUPARA") + " (EXCHANGE) VALUES ('CDS'), ('BCD')");
        defaults(transfer::CURR, "Y");
        sourceClient();
    }

    static QString t(const char* table) { return owner() + "." + table; }
    static QString t(const QString& table) { return owner() + "." + table; }
    static void sql(const QString& statement, const QVariantList& args = {}) { db::execute(db(), statement, args); }
    // The number indexes kServices unchecked, so it must be 0 to 4.
    static QSqlDatabase seg(int s) { return common::LinkConnection(kServices[s]); }
    // The rows of a query on a segment database, columns joined by "|" (null as <null>).
    static QStringList segRows(int s, const QString& statement, const QVariantList& args = {}) {
        // Columns keep the order of the select list: a client B100 introduced by BSK001 gives
        // "B100|BSK001". An empty string gives an empty part and so differs from a null; a query
        // without rows gives an empty list.
        QStringList out;
        db::Query q(seg(s), statement, args);
        const int n = q.raw().record().count();
        while (q.next()) {
            QStringList cols;
            for (int c = 0; c < n; ++c) cols << (q.isNull(c) ? QString("<null>") : q.text(c));
            out << cols.join('|');
        }
        return out;
    }
    static int segCount(int s, const QString& table, const QString& where = "TRUE") {
        // The condition is spliced into the statement as it stands, so text values in it need
        // their own quotes. The default TRUE counts the whole table.
        return db::scalar(seg(s), "SELECT count(*) FROM " + t(table) + " WHERE " + where).toInt();
    }

    // Every segment registered as separate and open.
    static transfer::Connections allConnected() {
        // The connections are filled in directly from the services, so a test using them needs no
        // DBMAST rows.
        transfer::Connections cons;
        for (int s = 0; s < transfer::kSegments; ++s) cons[s] = seg(s);
        return cons;
    }
    static transfer::TransferInput input(const QString& nse, const QString& code, const QString& prefix = {}) {
        transfer::TransferInput in;
        in.nseCode = nse;
        in.newCode = code;
        in.prefix = prefix;
        // All segments start ticked; a test that wants fewer clears entries in the result.
        in.ticked.fill(true);
        return in;
    }

    static void defaults(int s, const QString& dmAccount) {
        // Deleting first keeps ACFIXES at one row, so a test can call this again with another
        // DMACCOUNT.
        db::execute(seg(s), "DELETE FROM " + t("ACFIXES"));
        // A null dmAccount is bound as a null variant of string type and stored as NULL, while an
        // empty string that is not null is stored as empty text. The two cases can thus be tested
        // apart.
        db::execute(seg(s),
                    "INSERT INTO " + t("ACFIXES") +
                        " (TRNFEE, REGMGN, SPLMGN, DELVMGN, STAMPDTAPP, CONTNOTE, BROKMETHOD, STAXMETHOD, BROKDEC, MARGPOSTAPP, "
                        "STAXTRNFEE, TAX1, DMACCOUNT) VALUES ('Y', 'N', 'N', 'Y', 'Y', 'Y', 'T', 'S', 2, 'Y', 'N', 'N', ?)",
                    {dmAccount.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(dmAccount)});
    }

private:
    // A. the client A100 with a filled row, two bank accounts, charge switches of two stations and
    // a sub-client.
    static void sourceClient() {
        // The address columns hold texts that name their own column, so a mix-up between PAR_ADD1,
        // PAR_ADD11 and PAR_ADD41 shows in the copied row. INTROBY is the value that a prefix
        // changes: K001 with the prefix BS arrives as BSK001.
        sql("INSERT INTO " + t("PARTYMST") +
            " (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD11, PAR_ADD41, SHORTNM, ITAXNO, DPACCOUNTNO, DPCODE, MARGINACCOUNT, INTROBY, "
            "INTRODATE, BRANCHIND, SUBBRANCHIND, FOMARGINAPPLIED, ACSTATUS, ACSTATUSDATE, STAMPDUTYPER, TURNTAXPER_BSE, BUYCHG, "
            "REMARKS, BSELINKCODE, FOGEMARGIN, EXPFLAGBSE, CITY, STATE, STATECODE, RECORD_FILENO, ALTNAME, PRINTTAGS, NETPOS, DOB) "
            "VALUES ('A100', 'ASHA RAO', 'LINE 1', 'LINE 11', 'LINE 41', 'ASHA', 'ABCDE1234F', '10000001', 'IN300001', 'M12345', "
            "'K001', DATE '2024-05-02', 'HO', 'SB1', 'Y', 'Enabled', DATE '2024-05-03', 0.002, 0.000325, 1.25, 'NOTE', 'BL1', "
            "0.5, 'N', 'PUNE', 'MH', '27', 'F-9', 'ASHA R', 'YYN', 'Y', DATE '1980-01-31')");
        // The second account has neither address nor MICR number, so a copy also meets nulls in
        // this table.
        sql("INSERT INTO " + t("BANKDETAILS") +
            " (CLIENTCODE, BANKACNO, BANKNAME, BANKADD1, SLNO, MICRNO) VALUES ('A100', 'SB-1', 'FIRST BANK', 'MG ROAD', 1, '411002001'), "
            "('A100', 'SB-2', 'SECOND BANK', NULL, 2, NULL)");
        // One row has a station and the other a null one, which an equality test on STATION would
        // not find.
        sql("INSERT INTO " + t("STAXFILE") +
            " (CLIENTCD, STATION, BROKERAGE, STAX, NSETAX, SEBITAX, STAMP, DEMATCHRG) VALUES ('A100', 'N', 'Y', 'Y', 'N', 'Y', 1.50, 2.25), "
            "('A100', NULL, 'N', 'N', 'Y', 'N', NULL, 0)");
        // The depository code and account repeat DPCODE and DPACCOUNTNO of the client row above.
        sql("INSERT INTO " + t("SUBCLIENT") +
            " (CLIENTCD, SUBNAME, DPCODE, DPACNO, ACCOUNT_TYPE, DPTYPE) VALUES ('A100', 'ASHA RAO', 'IN300001', '10000001', 'Client A/c', 'NSDL')");
    }
    static void commodityLayout(const QSqlDatabase& c) {
        // ADD COLUMN fails if the column is there already, so this runs once on each fresh clone.
        db::execute(c, "ALTER TABLE " + t("PARTYMST") +
                           " ADD COLUMN DPCLIENTID varchar(16), ADD COLUMN DPID varchar(8), ADD COLUMN COMARGINAPPLIED varchar(1), "
                           "ADD COLUMN BRANCHIND_SUB varchar(10)");
        // The template's table of this name has another layout and is replaced whole; CASCADE also
        // drops objects that depend on it, such as views.
        db::execute(c, "DROP TABLE " + t("PARTYMST_FIXES") + " CASCADE");
        db::execute(c, "CREATE TABLE " + t("PARTYMST_FIXES") +
                           " (EXCHANGE varchar(10), PARTY_CD varchar(10), TRANSACTIONFEEAPPLIED varchar(1), REGULARMARGINAPPLIED varchar(1), "
                           "SPECIALMARGINAPPLIED varchar(1), DELIVERYMARGINAPPLIED varchar(1), SHORTCODE varchar(20), STAMPDUTYAPPLIED varchar(1), "
                           "CONTRACTGENERATE varchar(1), BROKERAGEMETHOD varchar(1), STAXMETHOD varchar(1), BROKUPTODECIMAL numeric(1), "
                           "MTMPOSTINGAPPLIED_MG13 varchar(1), INTROPER numeric(6,2), INTRATEPER numeric(6,2), INTMIN numeric(14,2), "
                           "STAXTURNFLAG varchar(1), CL_ENABLED varchar(1), CSTT varchar(1), UCCFLAG varchar(1), TAX1APPLIED varchar(1), "
                           "POSEXP varchar(1), DAILYMARGINACCOUNTCODE varchar(11))");
        acFixes(c);
    }
    static void currencyLayout(const QSqlDatabase& c) {
        // CREATE TABLE AS takes over column names and types but no keys, defaults or NOT NULL
        // rules, so the database itself does not stop a second row with the same PAR_CODE. Two
        // columns change their name on the way: FOMARGINAPPLIED becomes COMARGINAPPLIED and DPCODE
        // becomes DPID.
        db::execute(c, "CREATE TABLE " + t("CUPARTYMST") +
                           " AS SELECT PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, GURANTOR, GROUPCODE, ITAXNO, GROUPCLIENT, "
                           "MOBILENOS, GROUPLEVEL1, INTRODATE, EMAILNO, BANKNAME1, BANKACNO1, BANKADD11, BANKADD12, INTROBY, PHNOS, STATECODE, "
                           "DOB, RECORD_FILENO, PINCODE, CITY, STATE, ACSTATUS, FOMARGINAPPLIED AS COMARGINAPPLIED, BRANCHIND, PENALITY, CATG, "
                           "PENREQUIRED, INTROCOMM, CONTRACT_TYPE, SUBBRANCHIND, CONTRACT, PRINTTAGS, MOVETOFOLDERS, NETPOS, FINLGR, PAR_ADD11, "
                           "PAR_ADD21, PAR_ADD31, PAR_ADD41, DPCODE AS DPID, ALTNAME FROM " +
                           t("PARTYMST") + " WITH NO DATA");
        // Same columns as the commodity PARTYMST_FIXES, less TAX1APPLIED and POSEXP.
        db::execute(c, "CREATE TABLE " + t("CUPARTYMST_FIXES") +
                           " (EXCHANGE varchar(10), PARTY_CD varchar(10), TRANSACTIONFEEAPPLIED varchar(1), REGULARMARGINAPPLIED varchar(1), "
                           "SPECIALMARGINAPPLIED varchar(1), DELIVERYMARGINAPPLIED varchar(1), SHORTCODE varchar(20), STAMPDUTYAPPLIED varchar(1), "
                           "CONTRACTGENERATE varchar(1), BROKERAGEMETHOD varchar(1), STAXMETHOD varchar(1), BROKUPTODECIMAL numeric(1), "
                           "MTMPOSTINGAPPLIED_MG13 varchar(1), INTROPER numeric(6,2), INTRATEPER numeric(6,2), INTMIN numeric(14,2), "
                           "STAXTURNFLAG varchar(1), CL_ENABLED varchar(1), CSTT varchar(1), UCCFLAG varchar(1), DAILYMARGINACCOUNTCODE varchar(11))");
        db::execute(c, "CREATE TABLE " + t("CUPARA") + " (EXCHANGE varchar(10))");
        acFixes(c);
    }
    static void acFixes(const QSqlDatabase& c) {
        // Shared by both layouts. The plain CREATE relies on the template having no ACFIXES of its
        // own.
        db::execute(c, "CREATE TABLE " + t("ACFIXES") +
                           " (TRNFEE varchar(1), REGMGN varchar(1), SPLMGN varchar(1), DELVMGN varchar(1), STAMPDTAPP varchar(1), "
                           "CONTNOTE varchar(1), BROKMETHOD varchar(1), STAXMETHOD varchar(1), BROKDEC numeric(1), MARGPOSTAPP varchar(1), "
                           "STAXTRNFEE varchar(1), TAX1 varchar(1), DMACCOUNT varchar(1))");
    }
    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite.
    static inline QTemporaryFile* services_ = nullptr;
};

}  // namespace transfertest
