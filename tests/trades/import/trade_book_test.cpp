// TRN_BROK of the trade book: a statement-level trigger that a run switches off for its own
// transaction only, also on a company made before it became one.
#include <gtest/gtest.h>

#include <QTextStream>

#include "import_fixture.h"
#include "schema/installer/installer.h"
#include "common/trn_brok.h"

namespace {

using namespace importtest;

class TradeBookTrigger : public ImportSuite {
protected:
    // The trigger's function made to leave a trace, so that its firing can be seen.
    void traceFiring() {
        sql("CREATE TABLE IF NOT EXISTS public.vt_trn_brok_fired (n int)");
        sql("DELETE FROM public.vt_trn_brok_fired");
        sql("CREATE OR REPLACE FUNCTION " + t("TRN_BROK") + "() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN INSERT INTO public.vt_trn_brok_fired VALUES (1); RETURN NULL; END$$");
    }
    int fired() { return value("SELECT count(*) FROM public.vt_trn_brok_fired").toInt(); }
    void insertTwoRows() { sql("INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO) VALUES (1), (2)"); }
    QString shape() {
        return value("SELECT concat(tgtype, ':', tgqual IS NOT NULL) FROM pg_trigger WHERE tgrelid = ?::regclass AND tgname = 'trn_brok'",
                     {t("SLBTRNMAST")})
            .toString();
    }
};

TEST_F(TradeBookTrigger, FiresOncePerStatementUnlessTheTransactionSwitchedItOff) {
    traceFiring();
    insertTwoRows();
    EXPECT_EQ(fired(), 1);
    {
        db::Transaction run(db());
        common::switchOffTrnBrok(db());
        insertTwoRows();
        sql("UPDATE " + t("SLBTRNMAST") + " SET TRN_BROK = 0");
        run.commit();
    }
    EXPECT_EQ(fired(), 1);
    // Switched off for that transaction only; another session never saw it off.
    QSqlDatabase other = secondConnection(QStringLiteral("trn_brok_other"));
    {
        db::Transaction run(db());
        common::switchOffTrnBrok(db());
        db::execute(other, "INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO) VALUES (3)");
        run.commit();
    }
    EXPECT_EQ(fired(), 2);
    insertTwoRows();
    EXPECT_EQ(fired(), 3);
}

TEST_F(TradeBookTrigger, TheUpdationTurnsAnOlderRowTriggerIntoTheStatementTrigger) {
    const QString before = shape();
    sql("DROP TRIGGER trn_brok ON " + t("SLBTRNMAST"));
    sql("CREATE OR REPLACE FUNCTION " + t("TRN_BROK") + "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$");
    sql("CREATE TRIGGER TRN_BROK BEFORE INSERT OR UPDATE ON " + t("SLBTRNMAST") + " FOR EACH ROW EXECUTE FUNCTION " + t("TRN_BROK") + "()");
    QString report;
    QTextStream out(&report);
    schema::StreamReporter reporter(out);
    EXPECT_EQ(schema::UpdateDatabase(db(), owner(), reporter), 0) << report.toStdString();
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(before, QStringLiteral("20:t"));  // AFTER INSERT OR UPDATE, per statement, with its WHEN clause
    // Rows pass through unchanged.
    sql("INSERT INTO " + t("SLBTRNMAST") + " (TRN_SLNO, TRN_BROK) VALUES (9, 2.5)");
    EXPECT_EQ(value("SELECT TRN_BROK::text FROM " + t("SLBTRNMAST") + " WHERE TRN_SLNO = 9").toString(), QStringLiteral("2.5000"));
}

}  // namespace
