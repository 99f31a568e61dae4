// Client mapping of the staged trades: terminal rows, pro account, prefix rows, PAN, actual code
// and short name, each pass for the rows the earlier ones left; ambiguous lookups refused first.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "common/window/openers.h"
#include "import_fixture.h"
#include "platform/ui/messages.h"
#include "trades/import/validation.h"

namespace {

using namespace importtest;

// A staged trade of the user id, exchange client id, member id and CTCL id.
Trade trade(const char* user, const char* org, const char* tmid, const char* ctcl) {
    // Fields not set here keep the defaults of Trade, so the cases built with this differ just in
    // the four ids.
    Trade r;
    r.userId = QString::fromLatin1(user);
    r.orgClientId = QString::fromLatin1(org);
    r.tmId = QString::fromLatin1(tmid);
    r.ctclId = QString::fromLatin1(ctcl);
    return r;
}

// Holds the master rows that the lookups search. A test that needs a doubtful lookup adds a second
// matching row on top of these, so a new row here must not match an existing one on the same key,
// or unrelated cases would be refused.
class Mapping : public ImportSuite {
protected:
    // Loops in some tests call this again for each case and rely on starting from these rows with
    // an empty staging table.
    void SetUp() override {
        ImportSuite::SetUp();
        // Pro terminal of user 71, stored with leading zeros: one row for a CTCL id, one general.
        branch({"0071", "111111111111XYZ", {}, "PROCTCL", {}});
        // Without a CTCL id this row is the fallback: user 71 with 999999999999 finds no exact row
        // and gets PROGEN.
        branch({"0071", {}, {}, "PROGEN", {}});
        // Client terminal rows of user U2.
        branch({"U2", "222222222222", "C61", {}, "CL61"});
        // Matched by C62 although the trade brings a CTCL id, 555555555555, that no terminal row
        // has.
        branch({"U2", {}, "C62", {}, "CL62"});
        // A CTCL id without a prefix: client id ZZ fits no prefix of U2, and 333333333333 alone
        // leads to CL63.
        branch({"U2", "333333333333", {}, {}, "CL63"});
        // With neither CTCL id nor prefix this is U2's general row. It catches what the three rows
        // above leave, which is why even a trade with PANA1 ends as CL7 for this user and not as
        // A1.
        branch({"U2", {}, {}, {}, "CL7"});
        // Client terminal stored with leading zeros, and one of another exchange.
        branch({"0088", {}, {}, {}, "CLZ"});
        // This is the one terminal row of U9 and it belongs to NFO, so a trade of that user with
        // an unknown client id must stay unmapped.
        branch({"U9", {}, {}, {}, "CLNFO", {}, "NFO"});
        // Prefix row.
        branch({"PRE", {}, {}, {}, "CLPRE", "P"});
        party("A1", "PANA1", "SHA1");
        // The PAN PRE999 also begins with the prefix PRE, so a trade with that id can match both
        // ways; the expected CLPRE shows that the prefix is tried first.
        party("PREX", "PRE999");
        // No PAN, and a short name unlike the code, so a trade with ACT1 can be mapped by the
        // actual code but not by the short name.
        party("ACT1", {}, "SHACT");
    }
    // Validates one trade by itself and returns the client code it got, or an empty string when no
    // pass matched: coalesce makes NULL and blank look the same. The delete keeps the single-value
    // read correct, because a row left from the previous case could be returned instead.
    QString mapOne(const Trade& r, trades::ImportBasis basis) {
        const QString s = staging();
        sql("DELETE FROM " + t(s));
        stage(s, r);
        trades::ImportContext c = context();
        c.basis = basis;
        inTransaction([&] { trades::DoValidate(c, s); });
        return value("SELECT coalesce(CLIENTCODE, '') FROM " + t(s)).toString();
    }
};

TEST_F(Mapping, EachPassMapsTheRowsTheEarlierOnesLeft) {
    const auto S = trades::ImportBasis::ShortName;
    const auto A = trades::ImportBasis::ActualCode;
    // Equal org and tmid mark a pro row, as in M1 and M1; a client row has another id in org. An
    // empty expected means that the row must stay without a code.
    struct Case {
        const char* what;
        const char* user;
        const char* org;
        const char* tmid;
        const char* ctcl;
        trades::ImportBasis basis;
        const char* expected;
    } cases[] = {
        {"pro row, terminal's CTCL id (first 12 characters)", "71", "M1", "M1", "111111111111ABC", S, "PROCTCL"},
        {"pro row, unknown CTCL id falls back to the terminal's pro client", "71", "M1", "M1", "999999999999", S, "PROGEN"},
        {"pro row without CTCL id", "71", "M1", "M1", "", S, "PROGEN"},
        {"pro row of a user without terminal pro client: pro account", "U2", "M1", "M1", "", S, "PRO1"},
        {"pro row of an unknown user: pro account", "U5", "M1", "M1", "777777777777", S, "PRO1"},
        {"client, CTCL id and prefix", "U2", "C61", "M1", "222222222222Q", S, "CL61"},
        {"client, prefix on a terminal without CTCL id", "U2", "C62", "M1", "555555555555", S, "CL62"},
        {"client, CTCL id without prefix", "U2", "ZZ", "M1", "333333333333", S, "CL63"},
        {"client without CTCL id", "U2", "ZZ", "M1", "", S, "CL7"},
        {"client with an unknown CTCL id: general terminal row", "U2", "ZZ", "M1", "444444444444", S, "CL7"},
        {"client terminal with leading zeros does not serve client passes", "88", "PANA1", "M1", "", S, "A1"},
        {"terminal row of another exchange", "U9", "ZZ", "M1", "", S, ""},
        {"prefix before PAN", "U5", "PRE999", "M1", "", S, "CLPRE"},
        {"PAN", "U5", "PANA1", "M1", "", S, "A1"},
        {"short name", "U5", "SHA1", "M1", "", S, "A1"},
        {"short name basis ignores codes", "U5", "ACT1", "M1", "", S, ""},
        {"actual code", "U5", "ACT1", "M1", "", A, "ACT1"},
        {"actual code basis ignores short names", "U5", "SHA1", "M1", "", A, ""},
        {"user with a client terminal: no PAN pass", "U2", "PANA1", "M1", "", S, "CL7"},
    };
    int n = 0;
    // The first case traced: user 71 is matched to the stored 0071, 111111111111ABC and
    // 111111111111XYZ agree in their first 12 characters, and the row gets PROCTCL. Leading zeros
    // are bridged for pro rows but not for client rows: 88 does not find 0088 and goes on to the
    // PAN.
    for (const Case& c : cases) {
        Trade r = trade(c.user, c.org, c.tmid, c.ctcl);
        r.tradeNo = ++n;
        EXPECT_EQ(mapOne(r, c.basis), QString::fromLatin1(c.expected)) << c.what;
    }
}

// The company name switches on the lookup by CTCL id alone. With it empty, U5 has no terminal row,
// so the pro row falls to PRO1 and the client row stays blank. With it set, 111111111111 finds the
// row of 0071 although the trade came from U5, and 222222222222 finds CL61 although ZZ does not
// fit the prefix C61.
TEST_F(Mapping, CtclInstallationsFindTerminalsByCtclIdAlone) {
    struct Case {
        const char* company;
        const char* user;
        const char* org;
        const char* tmid;
        const char* ctcl;
        const char* client;
        // The lookup can also rewrite the staged user id: 333333333333 turns U5 into U2, the user
        // of the terminal row, while 222222222222 leaves U5 in place.
        const char* userAfter;
    } cases[] = {
        {"", "U5", "M1", "M1", "111111111111", "PRO1", "U5"},
        {"QUARVEN", "U5", "M1", "M1", "111111111111", "PROCTCL", "0071"},
        {"", "U5", "ZZ", "M1", "222222222222", "", "U5"},
        {"Quarven Securities", "U5", "ZZ", "M1", "222222222222", "CL61", "U5"},
        {"QUARVEN Securities", "U5", "ZZ", "M1", "333333333333", "CL63", "U2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString s = staging();
        // SetUp has run once for the whole loop, so the previous case's row has to go; the
        // comparison below expects a list of exactly one row.
        sql("DELETE FROM " + t(s));
        Trade r = trade(c.user, c.org, c.tmid, c.ctcl);
        r.tradeNo = ++n;
        stage(s, r);
        trades::ImportContext ctx = context();
        ctx.companyName = QString::fromLatin1(c.company);
        inTransaction([&] { trades::DoValidate(ctx, s); });
        EXPECT_EQ(column("SELECT concat(CLIENTCODE, '/', USERID) FROM " + t(s)), QStringList({QString::fromLatin1(c.client) + "/" + c.userAfter}))
            << c.company << " " << c.ctcl;
    }
}

// All three rows carry a user and a client id that would map to A1 by PAN, so a code left as it
// was shows that the row was skipped, not that the lookup failed.
TEST_F(Mapping, OnlyWaitingUnmappedRowsOfTheDayAreTouched) {
    const QString s = staging();
    Trade mapped;
    mapped.orgClientId = QStringLiteral("PANA1");
    mapped.userId = QStringLiteral("U5");
    mapped.clientCode = QStringLiteral("KEEP");
    stage(s, mapped);
    Trade done = mapped;
    done.tradeNo = 2;
    done.clientCode = QString();
    done.impFlag = QStringLiteral("Y");
    stage(s, done);
    Trade otherDay = done;
    otherDay.tradeNo = 3;
    // Copied from a row marked Y, so the flag is cleared; the date is then what keeps this row
    // out.
    otherDay.impFlag = QString();
    otherDay.tradeDate = kDay.addDays(-1);
    stage(s, otherDay);
    trades::ImportContext c = context();
    inTransaction([&] { trades::DoValidate(c, s); });
    EXPECT_EQ(column("SELECT concat(TRADENO, ':', CLIENTCODE) FROM " + t(s) + " ORDER BY 1"), QStringList({"1:KEEP", "2:", "3:"}));
}

TEST_F(Mapping, AmbiguousLookupsStopTheRunNamingThemBeforeAnyChange) {
    // Rows need not be identical to collide. 71 with 111111111111 meets 0071 with 111111111111XYZ
    // once the zeros and the tail are ignored, and PR meets PRE because PRE999 starts with both:
    // the longer prefix does not win.
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* user;
        const char* org;
        const char* tmid;
        const char* ctcl;
        const char* named;
    } cases[] = {
        {"two clients with one PAN", [] { party("B1", "DUP"); party("B2", "DUP"); }, "U5", "DUP", "M1", "", "PAN"},
        {"two clients with one short name", [] { party("B3", {}, "SDUP"); party("B4", {}, "SDUP"); }, "U5", "SDUP", "M1", "", "short name"},
        {"two terminal rows for one user", [] { branch({"U2", {}, {}, {}, "CLX"}); }, "U2", "ZZ", "M1", "", "terminal rows"},
        {"two terminal rows for one CTCL id", [] { branch({"71", "111111111111", {}, "P2", {}}); }, "71", "M1", "M1", "111111111111", "terminal rows"},
        {"two matching prefix rows", [] { branch({"PR", {}, {}, {}, "CLPR", "P"}); }, "U5", "PRE999", "M1", "", "prefix rows"},
    };
    for (const Case& c : cases) {
        // Each case needs fresh tables, since a duplicate left by an earlier case could cause the
        // refusal in place of the one under test. The case's own setup comes afterwards, on top of
        // the standard rows.
        SetUp();
        const QString s = staging();
        c.setup();
        const Trade r = trade(c.user, c.org, c.tmid, c.ctcl);
        stage(s, r);
        // A mappable row, and a first version that a modified trade supersedes.
        Trade other;
        // Trade 2 has no doubtful lookup. A code on it, or its first version gone, would show that
        // a change survived the refusal.
        other.tradeNo = 2;
        other.userId = QStringLiteral("U5");
        other.orgClientId = QStringLiteral("PANA1");
        stage(s, other);
        other.status = QStringLiteral("12");
        stage(s, other);
        trades::ImportContext ctx = context();
        try {
            inTransaction([&] { trades::DoValidate(ctx, s); });
            // Unlike FAIL, this does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const common::Refusal& e) {
            // The text has to name both the kind of lookup and the exchange client id of the trade
            // concerned.
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.named))) << c.what << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.org))) << c.what << ": " << e.text().toStdString();
        }
        // Trade number and status run together: 211 is trade 2 with status 11. Nothing after the
        // colon means no client code.
        EXPECT_EQ(column("SELECT concat(TRADENO, TRADESTATUS, ':', CLIENTCODE) FROM " + t(s) + " ORDER BY 1"),
                  QStringList({"111:", "211:", "212:"}))
            << c.what;
    }
}

// Only lot sizes entered in the lot-size entry let the transfer of trades in a contract without one
// go on: No, or the entry left without them, keeps the trades staged and waiting, the contracts named.
TEST_F(Mapping, ContractsWithoutLotSizeAreAskedAboutAndOnlyEnteredLotSizesLetTheTransferGoOn) {
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        QVariant entryAnswer;  // the lot-size entry's V_Continue; invalid: no entry
        bool transferred;
    } cases[] = {{"No", QMessageBox::No, QVariant(), false},
                 {"Yes, the entry left without lot sizes", QMessageBox::Yes, QVariant(false), false},
                 {"Yes, the lot sizes entered", QMessageBox::Yes, QVariant(true), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        transferAtOnce();
        // Only live contracts of the exchange count.
        sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES "
            "('FUTSTKTCS30DEC2026', DATE '2026-12-30', 0, 'SLB'), ('FUTSTKOLD30NOV2026', DATE '2026-11-30', NULL, 'SLB'), "
            "('FUTSTKNFO30DEC2026', DATE '2026-12-30', NULL, 'NFO')");
        // Takes the place of the entry window. For true it stores a lot size of 1 for the SLB
        // contracts before returning; for false it returns with the contracts unchanged.
        kit::registerOpener(trades::kLotSizeEntry, [&](QWidget*, const QVariantMap&) {
            if (c.entryAnswer.toBool()) sql("UPDATE " + t("CONTRACTS") + " SET LOTSIZE = 1 WHERE EXCHANGE = 'SLB'");
            return c.entryAnswer;
        });
        const QString s = staging();
        Trade r;
        r.clientCode = QStringLiteral("A1");
        r.contract = QStringLiteral("FUTSTKTCS30DEC2026");
        stage(s, r);
        trades::ImportContext ctx = context();
        // Has to exist before DoValidate, which asks its question through a message box: the
        // recorder supplies the answer and keeps the text.
        ui::Recorder boxes;
        boxes.answer(c.answer);
        trades::ValidateOutcome out;
        inTransaction([&] { out = trades::DoValidate(ctx, s); });
        // The opener above refers to locals of this test and its registration outlasts the loop
        // pass, so one without captures replaces it.
        kit::registerOpener(trades::kLotSizeEntry, [](QWidget*, const QVariantMap&) { return QVariant(); });
        EXPECT_EQ(boxes.texts(), QStringList({"Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?"}));
        EXPECT_EQ(out.transferred, c.transferred);
        EXPECT_EQ(out.lotSizesMissing, !c.transferred);
        // One transferred trade makes two rows in the trade book, hence 2 for a single staged row.
        EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST")).toInt(), c.transferred ? 2 : 0);
        EXPECT_EQ(value("SELECT count(*) FROM " + t(s) + " WHERE IMP_FLAG IS NULL").toInt(), c.transferred ? 0 : 1);
        if (c.transferred) {
            EXPECT_TRUE(ctx.notes.empty());
            continue;
        }
        ASSERT_EQ(ctx.notes.size(), 1u);
        // The named contract has lot size 0, so zero counts as not defined. The expired contract
        // and the NFO one, both NULL, must not appear.
        EXPECT_EQ(ctx.notes[0].text, QStringLiteral("Lot Size not Defined for the Contracts FUTSTKTCS30DEC2026. The trades were not transferred: "
                                                    "they wait in SLBFO16122026 for \"Reverse Sauda Generate\" once the lot sizes are entered."));
        EXPECT_TRUE(ctx.notes[0].withQuestion);
    }
}

TEST_F(Mapping, BlankCodesOfWaitingRowsCancelTheTransferNamingThem) {
    transferAtOnce();
    const QString s = staging();
    Trade unmapped;
    // Nothing in SetUp matches this id, so the row reaches the transfer check without a code.
    unmapped.orgClientId = QStringLiteral("NOBODY");
    stage(s, unmapped);
    // An earlier import's row, transferred long ago without a code, does not block.
    Trade old = unmapped;
    old.tradeNo = 2;
    old.orgClientId = QStringLiteral("OLDONE");
    old.impFlag = QStringLiteral("Y");
    stage(s, old);
    trades::ImportContext c = context();
    trades::ValidateOutcome out;
    inTransaction([&] { out = trades::DoValidate(c, s); });
    EXPECT_TRUE(out.blankCodes);
    EXPECT_FALSE(out.transferred);
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_TRUE(c.notes[0].text.startsWith(QStringLiteral("Blank Client Code Or Member ID Exist! Transfer is Cancelled")));
    EXPECT_TRUE(c.notes[0].text.contains(QStringLiteral("NOBODY")));
    EXPECT_FALSE(c.notes[0].text.contains(QStringLiteral("OLDONE")));
    // Mapped now, the next validation transfers.
    sql("UPDATE " + t(s) + " SET CLIENTCODE = 'A1' WHERE TRADENO = 1");
    // The row marked Y still has no code, yet the transfer goes ahead. Trade 1 could be picked up
    // again because the cancelled run had left it waiting.
    inTransaction([&] { out = trades::DoValidate(c, s); });
    EXPECT_TRUE(out.transferred);
}

}  // namespace
