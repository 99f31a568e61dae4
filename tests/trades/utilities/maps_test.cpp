// The two code maps (one row per key, a save updating its row) and the removal of duplicated
// contract and price rows.

#include <gtest/gtest.h>

#include "common/refusal.h"
#include "platform/db/db.h"
#include "schema/installer/installer.h"
#include "trades/entry/entry_fixture.h"
#include "trades/utilities/code_maps.h"
#include "trades/utilities/duplicates.h"

using namespace trades::utilities;
using entrytest::kDay;

namespace {

// Each test starts with the four tables listed in SetUp empty, because the checks read whole
// tables without a WHERE. CONTRACTS is not among them, so the duplicates test also relies on
// finding that table without other rows.
class Maps : public entrytest::EntrySuite {
protected:
    void SetUp() override {
        EntrySuite::SetUp();
        for (const char* table : {"FOREVERSE_CODE", "TMID", "FODAILYPRICE", "FOSYMBOLCLOSPRICE"}) sql("DELETE FROM " + t(table));
    }
    // The outcome of a save: its message or its refusal.
    template <class F>
    static QString outcome(F save) {
        // Only a common::Refusal becomes text, so one expected column can hold both success
        // messages and refusals. Any other exception leaves the helper and fails the test.
        try {
            return mapSaveMessage(save());
        } catch (const common::Refusal& e) {
            return e.text();
        }
    }
};

// One save and the exact text it must give. The key is a client code in one test and a TM ID in
// the other. The trailing space in "Successfully Updated " is part of the comparison.
struct SaveCase {
    const char* key;
    const char* value;
    const char* exchange;
    const char* outcome;
};

}  // namespace

TEST_F(Maps, ReverseCodeSaves) {
    // The order matters, since the rows stay between cases: "a1"/NFO adds a row, "A1"/"nfo" finds
    // the same row despite the letter case and turns R1 into R2, and A1/SLB is a new key. A value
    // of one space counts as blank.
    const SaveCase cases[] = {
        {"a1", "r1", "NFO", "Successfully Save"},
        {"A1", "R2", "nfo", "Successfully Updated "},
        {"A1", "R3", "SLB", "Successfully Save"},
        {"", "R4", "NFO", "Client Code is Blank!"},
        {"A2", " ", "NFO", "Reverse Code is Blank!"},
        {"A2", "R4", "", "Exchange is Blank!"},
    };
    for (const SaveCase& c : cases)
        EXPECT_EQ(outcome([&] { return saveReverseCode(db(), owner(), c.key, c.value, c.exchange); }), c.outcome) << c.key << c.value;
    // Six saves leave two rows: one was an update and the three refused ones wrote nothing.
    EXPECT_EQ(rows("SELECT CODE, REVERSE, EXCHANGE FROM " + t("FOREVERSE_CODE") + " ORDER BY EXCHANGE"), (QStringList{"A1|R2|NFO", "A1|R3|SLB"}));
    // A row of an earlier version without an exchange is listed under NFO.
    sql("INSERT INTO " + t("FOREVERSE_CODE") + " (CODE, REVERSE) VALUES ('B1', 'S1')");
    EXPECT_EQ(reverseCodes(db(), owner(), "NFO"), (QList<QStringList>{{"A1", "R2", "NFO"}, {"B1", "S1", "NFO"}}));
    EXPECT_EQ(reverseCodeOf(db(), owner(), "a1", "SLB"), "R3");
}

TEST_F(Maps, MemberIdSaves) {
    // "00123" and "123" are one key within MFO, while NFO gets its own row. Nine digits, a letter
    // or a minus sign are refused before anything is stored.
    const SaveCase cases[] = {
        {"00123", "c1", "MFO", "Successfully Save"},
        {"123", "C2", "MFO", "Successfully Updated "},  // compared as a number
        {"123", "C3", "NFO", "Successfully Save"},
        {"", "C4", "MFO", "TM ID is Blank!"},
        {"123456789", "C4", "MFO", "TM ID must be a number of up to eight digits!"},
        {"12A", "C4", "MFO", "TM ID must be a number of up to eight digits!"},
        {"-5", "C4", "MFO", "TM ID must be a number of up to eight digits!"},
        {"124", "", "MFO", "Code is Blank!"},
        {"124", "C4", "", "Exchange is Blank!"},
    };
    for (const SaveCase& c : cases)
        EXPECT_EQ(outcome([&] { return saveMemberId(db(), owner(), c.key, c.value, c.exchange); }), c.outcome) << c.key << c.value;
    EXPECT_EQ(rows("SELECT TMID, CODE, EXCHANGE FROM " + t("TMID") + " ORDER BY EXCHANGE"), (QStringList{"123|C2|MFO", "123|C3|NFO"}));
    EXPECT_EQ(memberIdCode(db(), owner(), "0123", "MFO"), "C2");
    // A lookup with a key that is no number gives an empty text, where a save would refuse it.
    EXPECT_EQ(memberIdCode(db(), owner(), "x", "MFO"), "");
}

TEST_F(Maps, DuplicatesKeepTheFirstRowAndEmptyKeysStay) {
    const QDate later = kDay.addDays(10), earlier = kDay.addDays(-1);
    auto contract = [](const QString& name, const QDate& expiry, const QString& exchange) {
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, EXPIRYDATE, EXCHANGE) VALUES (?, ?, ?)", {name, expiry, exchange});
    };
    // Of these three equal rows two must go. The BFO row differs in exchange, and the pair that
    // expired the day before kDay stays although its rows are equal.
    for (int i = 0; i < 3; ++i) contract("C1", later, "NFO");
    contract("C1", later, "BFO");
    contract("C1", earlier, "NFO");
    contract("C1", earlier, "NFO");
    auto price = [&](const QString& name, const QVariant& strike, const QVariant& option, const QString& exchange) {
        sql("INSERT INTO " + t("FODAILYPRICE") + " (WDATE, CONTNAME, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, EXCHANGE, CLOSPRICE) VALUES (?, ?, ?, ?, ?, ?, 1)",
            {kDay, name, later, strike, option, exchange});
    };
    price("P1", 100, "CE", "NFO");
    price("P1", 100, "CE", "NFO");
    price("P1", 100, "CE", "BFO");
    // A typed null gives P2 no strike price, and P3 below has an empty option type. Both pairs
    // survive as incomplete keys, so only one P1/NFO row is deleted.
    price("P2", QVariant(QMetaType::fromType<double>()), "FX", "NFO");
    price("P2", QVariant(QMetaType::fromType<double>()), "FX", "NFO");
    price("P3", 0, "", "NFO");
    price("P3", 0, "", "NFO");
    // This table holds one-letter exchanges: the run for "NFO" removes one of the two N rows and
    // leaves B.
    for (const char* exchange : {"N", "N", "B"})
        sql("INSERT INTO " + t("FOSYMBOLCLOSPRICE") + " (WDATE, SYMBOL, EXCHANGE) VALUES (?, 'ABC', ?)", {kDay, QString::fromLatin1(exchange)});
    // Read before the deletion, so the check further down can tell that the lowest ROWID survived
    // and not merely some row of the group.
    const QString firstContract = value("SELECT min(ROWID) FROM " + t("CONTRACTS")).toString();

    const struct {
        DuplicateKind kind;
        int deleted;
    } cases[] = {{DuplicateKind::Contracts, 2}, {DuplicateKind::ClosingPrices, 1}, {DuplicateKind::ExpiryPrices, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(deleteDuplicates(db(), owner(), c.kind, "NFO", kDay), c.deleted) << duplicateMessage(c.kind).toStdString();
        // A second run finds nothing more to delete, which also shows that the rows kept on
        // purpose are not counted.
        EXPECT_EQ(deleteDuplicates(db(), owner(), c.kind, "NFO", kDay), 0) << duplicateMessage(c.kind).toStdString();
    }
    EXPECT_EQ(rows("SELECT EXCHANGE, EXPIRYDATE::text, count(*) FROM " + t("CONTRACTS") + " GROUP BY 1, 2 ORDER BY 1, 2"),
              (QStringList{"BFO|2026-12-25|1", "NFO|2026-12-14|2", "NFO|2026-12-25|1"}));
    EXPECT_EQ(value("SELECT count(*) FROM " + t("CONTRACTS") + " WHERE ROWID = CAST(? AS bigint)", {firstContract}).toInt(), 1);
    EXPECT_EQ(rows("SELECT CONTNAME, EXCHANGE, count(*) FROM " + t("FODAILYPRICE") + " GROUP BY 1, 2 ORDER BY 1, 2"),
              (QStringList{"P1|BFO|1", "P1|NFO|1", "P2|NFO|2", "P3|NFO|2"}));
    EXPECT_EQ(rows("SELECT EXCHANGE, count(*) FROM " + t("FOSYMBOLCLOSPRICE") + " GROUP BY 1 ORDER BY 1"), (QStringList{"B|1", "N|1"}));
}

namespace {

// Collects the descriptions of failed steps and ignores notices and the final count.
struct Failures : schema::Reporter {
    QStringList seen;
    void stepFailed(schema::Phase, int, const QString& description) override { seen << description; }
    void notice(const QString&, const QString&) override {}
    void finished(int) override {}
};

}  // namespace

TEST_F(Maps, KeysWaitForTheDuplicatesOfEarlierVersions) {
    // Both indexes have to go first, as they would reject the duplicate rows inserted next.
    sql("DROP INDEX " + t("FOREVERSE_CODE_KEY"));
    sql("DROP INDEX " + t("TMID_KEY"));
    sql("INSERT INTO " + t("FOREVERSE_CODE") + " (CODE, REVERSE, EXCHANGE) VALUES ('A1', 'R1', 'NFO'), ('A1', 'R2', 'NFO'), ('A1', 'R3', 'SLB')");
    sql("INSERT INTO " + t("TMID") + " (TMID, CODE, EXCHANGE) VALUES (7, 'C1', 'MFO'), (7, 'C2', 'MFO')");
    Failures first;
    schema::UpdateDatabase(db(), owner(), first);
    // One failure for each table: the update carries on after the first failed step.
    EXPECT_EQ(first.seen.size(), 2) << first.seen.join('\n').toStdString();
    EXPECT_TRUE(first.seen.join('\n').contains("A1/NFO")) << first.seen.join('\n').toStdString();
    // A1/SLB occurs once, so the message must name only the keys that are really duplicated.
    EXPECT_FALSE(first.seen.join('\n').contains("A1/SLB"));
    EXPECT_TRUE(first.seen.join('\n').contains("7/MFO"));
    // The failed step deletes nothing; choosing which row to keep is left to the user.
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOREVERSE_CODE")).toInt(), 3);
    EXPECT_FALSE(db::indexExists(db(), owner(), "FOREVERSE_CODE_KEY"));
    // Removing one row of each pair leaves A1/NFO, A1/SLB and 7/MFO once each, so the same update
    // can now create both indexes.
    sql("DELETE FROM " + t("FOREVERSE_CODE") + " WHERE REVERSE = 'R1'");
    sql("DELETE FROM " + t("TMID") + " WHERE CODE = 'C1'");
    Failures second;
    schema::UpdateDatabase(db(), owner(), second);
    EXPECT_TRUE(second.seen.isEmpty()) << second.seen.join('\n').toStdString();
    EXPECT_TRUE(db::indexExists(db(), owner(), "FOREVERSE_CODE_KEY"));
    EXPECT_TRUE(db::indexExists(db(), owner(), "TMID_KEY"));
}
