// The CTCL validation: client codes by CTCL id, terminal, prefix, pro account and import basis;
// lookups that would find two rows refused with nothing changed; superseded trades of the day and
// exchange; the lot-size question and one brokerage run; the transfer and its blank-code refusal.
#include <gtest/gtest.h>

#include "common/refusal.h"
#include "common/window/openers.h"
#include "import_fixture.h"
#include "platform/ui/messages.h"
#include "trades/import/alt_trade_import.h"
#include "trades/import/validation.h"

namespace {

using namespace importtest;

Trade trade(qint64 no, const char* user, const char* org, const char* tmid, const char* ctcl) {
    Trade r;
    r.tradeNo = no;
    r.userId = QString::fromLatin1(user);
    r.orgClientId = QString::fromLatin1(org);
    r.tmId = QString::fromLatin1(tmid);
    r.ctclId = QString::fromLatin1(ctcl);
    r.exchange = QString();
    return r;
}

class CtclValidation : public ImportSuite {
protected:
    void SetUp() override {
        ImportSuite::SetUp();
        sql("UPDATE " + t("PARA") + " SET OWNTMCODE = NULL");
        for (const char* p : {"PRO1", "BRK", "PROA", "PROB", "CLA", "CLB", "CLC", "CLD"}) party(QString::fromLatin1(p));
        party(QStringLiteral("CL1"), {}, QStringLiteral("SH1"));
        s_ = staging(QStringLiteral("NFO"));
        brokerageRuns_ = 0;
        kit::registerOpener(trades::kImportBrokerage, [](QWidget*, const QVariantMap&) {
            ++brokerageRuns_;
            return QVariant(1);
        });
        kit::registerOpener(trades::kLotSizeEntry, [](QWidget*, const QVariantMap&) { return QVariant(lotSizesGiven_); });
    }
    void TearDown() override {
        // The program's openers are not this binary's: later tests find none that answers.
        for (const QString& name : {trades::kImportBrokerage, trades::kLotSizeEntry})
            kit::registerOpener(name, [](QWidget*, const QVariantMap&) { return QVariant(); });
        ImportSuite::TearDown();
    }
    trades::ValidateOutcome validate(const QString& company = {}, trades::ImportBasis basis = trades::ImportBasis::ShortName, bool brokerage = false,
                                     bool userIdWise = false) {
        trades::ImportContext c = context(QStringLiteral("NFO"));
        c.companyName = company;
        c.basis = basis;
        c.userIdWise = userIdWise;
        trades::ValidateOutcome out;
        inTransaction([&] { out = trades::DoValidate_ConnectTONse(c, s_, true, brokerage); });
        notes_ = c.notes;
        return out;
    }
    QString codeOf(qint64 tradeNo) {
        return value("SELECT coalesce(CLIENTCODE, '') FROM " + t(s_) + " WHERE TRADENO = ?", {tradeNo}).toString();
    }
    QString s_;
    std::vector<trades::Note> notes_;
    static inline int brokerageRuns_ = 0;
    static inline bool lotSizesGiven_ = true;
};

TEST_F(CtclValidation, MappingCases) {
    // Terminal rows of any exchange (the default fixture exchange is SLB).
    branch({.branchCode = "U1", .ctclId = "111122223333", .proClient = "PROA"});
    branch({.branchCode = "007", .proClient = "PROB"});
    branch({.branchCode = "U2", .ctclId = "123456789012", .clientId = "CLA"});
    branch({.branchCode = "42", .clientId = "CLB"});
    branch({.branchCode = "U5", .prefix = "O5", .clientId = "CLC"});
    branch({.branchCode = "U6", .ctclId = "555566667777", .prefix = "O6", .clientId = "CLD"});
    const auto S = trades::ImportBasis::ShortName;
    const auto A = trades::ImportBasis::ActualCode;
    struct Case {
        const char* what;
        Trade r;
        trades::ImportBasis basis;
        const char* expected;
    } cases[] = {
        {"pro with CTCL id", trade(1, "U1", "12345", "12345", "111122223333"), S, "PROA"},
        {"pro without CTCL id, user without zeros", trade(2, "7", "12345", "12345", ""), S, "PROB"},
        {"pro of an unknown terminal: pro account", trade(3, "U9", "12345", "12345", ""), S, "PRO1"},
        {"CTCL id of 15 digits, its first 12 on the terminal", trade(4, "U2", "O4", "12345", "123456789012345"), S, "CLA"},
        {"CTCL id of another terminal: no client", trade(5, "U2", "O4", "12345", "999988887777"), S, ""},
        {"user match", trade(6, "42", "O6", "12345", ""), S, "CLB"},
        {"user match keeps zeros for clients", trade(7, "042", "O7", "12345", ""), S, ""},
        {"prefix on a terminal without CTCL id", trade(8, "U5", "O5", "12345", ""), S, "CLC"},
        {"CTCL id, user and prefix", trade(9, "U6", "O6", "12345", "555566667777"), S, "CLD"},
        {"import basis short name", trade(10, "U9", "SH1", "12345", ""), S, "CL1"},
        {"import basis actual code", trade(11, "U9", "CL1", "12345", ""), A, "CL1"},
        {"short name basis ignores codes", trade(12, "U9", "CL1", "12345", ""), S, ""},
    };
    for (const Case& c : cases) {
        sql("DELETE FROM " + t(s_));
        stage(s_, c.r);
        validate({}, c.basis);
        EXPECT_EQ(codeOf(c.r.tradeNo), QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST_F(CtclValidation, CtclOnlyInstallations) {
    branch({.branchCode = "U1", .ctclId = "111122223333", .proClient = "PROA"});
    branch({.branchCode = "T9", .ctclId = "555566667777", .clientId = "CLD"});
    // By CTCL id alone: pro account and client, whatever the user id; the user id from the CTCL id.
    stage(s_, trade(1, "X1", "12345", "12345", "111122223333"));
    stage(s_, trade(2, "X2", "O2", "12345", "555566667777"));
    validate(QStringLiteral("Delran Capital"));
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, CLIENTCODE, USERID) FROM " + t(s_) + " ORDER BY 1"), QStringList({"1 PROA U1", "2 CLD T9"}));
    // Elsewhere the user id must match too.
    sql("DELETE FROM " + t(s_));
    stage(s_, trade(2, "X2", "O2", "12345", "555566667777"));
    validate(QStringLiteral("VELMORA"));
    EXPECT_EQ(codeOf(2), QString());
    // The firm's own member code: the day's waiting rows take the Member ID, and become pro trades.
    sql("DELETE FROM " + t(s_));
    sql("UPDATE " + t("PARA") + " SET OWNTMCODE = '12345'");
    stage(s_, trade(3, "X3", "12345", "99999", ""));
    validate(QStringLiteral("XYZ LTD"));
    EXPECT_EQ(column("SELECT concat_ws(' ', CLIENTCODE, TMID) FROM " + t(s_)), QStringList({"PRO1 12345"}));
    // Another member code: the rule does not apply.
    sql("DELETE FROM " + t(s_));
    sql("UPDATE " + t("PARA") + " SET OWNTMCODE = '54321'");
    stage(s_, trade(4, "X3", "12345", "99999", ""));
    validate(QStringLiteral("XYZ LTD"));
    EXPECT_EQ(column("SELECT concat_ws(' ', coalesce(CLIENTCODE, '-'), TMID) FROM " + t(s_)), QStringList({"- 99999"}));
}

TEST_F(CtclValidation, AmbiguitiesAreRefusedWithNothingChanged) {
    struct Case {
        const char* what;
        std::function<void()> rows;
        Trade r;
        const char* company;
    } cases[] = {
        {"two terminal rows of one CTCL id and user",
         [] {
             branch({.branchCode = "U2", .ctclId = "123456789012", .clientId = "CLA"});
             branch({.branchCode = "U2", .ctclId = "123456789012AB", .clientId = "CLB", .exchange = "NFO"});
         },
         trade(1, "U2", "O1", "12345", "123456789012"), ""},
        {"two clients of one short name",
         [] {
             party(QStringLiteral("CLX"), {}, QStringLiteral("SH1"));
         },
         trade(1, "U9", "SH1", "12345", ""), ""},
        {"two rows of one CTCL id for the user id",
         [] {
             branch({.branchCode = "T1", .ctclId = "777788889999", .recordType = "A"});
             branch({.branchCode = "T2", .ctclId = "777788889999"});
         },
         trade(1, "U9", "O1", "12345", "777788889999"), "QUARVEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.rows();
        stage(s_, c.r);
        Trade first = c.r;
        first.tradeNo = 50;
        stage(s_, first);
        Trade modified = first;
        modified.status = QStringLiteral("12");
        stage(s_, modified);
        try {
            validate(QString::fromLatin1(c.company));
            ADD_FAILURE() << "not refused";
        } catch (const common::Refusal& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("nothing was changed"))) << e.text().toStdString();
        }
        EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, TRADESTATUS, coalesce(CLIENTCODE, '-'), USERID) FROM " + t(s_) + " ORDER BY TRADENO, TRADESTATUS"),
                  QStringList({QStringLiteral("1 11 - ") + c.r.userId, QStringLiteral("50 11 - ") + c.r.userId, QStringLiteral("50 12 - ") + c.r.userId}));
    }
}

// The "11" legs of the trade book go when a "12" of the trade date and exchange has their key; the
// staging table's "11" when it holds the "12".
TEST_F(CtclValidation, SupersededTradesWithinDateAndExchange) {
    auto book = [&](qint64 no, const char* status, const char* exchange, const QDate& day) {
        Trade r = trade(no, "U1", "O1", "12345", "");
        r.status = QString::fromLatin1(status);
        r.exchange = QString::fromLatin1(exchange);
        r.tradeDate = day;
        stage(QStringLiteral("SLBTRNMAST"), r);
    };
    book(1, "11", "NFO", kDay);
    book(1, "12", "NFO", kDay);
    book(2, "11", "NFO", kDay);
    book(2, "12", "NFO", kDay.addDays(-1));
    book(3, "11", "NFO", kDay);
    book(3, "12", "BFO", kDay);
    stage(s_, trade(9, "U1", "O1", "12345", ""));
    Trade mod = trade(9, "U1", "O1", "12345", "");
    mod.status = QStringLiteral("12");
    stage(s_, mod);
    validate();
    EXPECT_EQ(column("SELECT concat_ws(' ', TRADENO, TRADESTATUS, EXCHANGE, to_char(TRADE_DATE, 'DD')) FROM " + t("SLBTRNMAST") + " ORDER BY TRADENO, TRADESTATUS, TRADE_DATE DESC"),
              QStringList({"1 12 NFO 16", "2 11 NFO 16", "2 12 NFO 15", "3 11 NFO 16", "3 12 BFO 16"}));
    EXPECT_EQ(column("SELECT TRADESTATUS FROM " + t(s_)), QStringList({"12"}));
    // A posted first version refuses the run.
    sql("DELETE FROM " + t(s_));
    book(4, "11", "NFO", kDay);
    book(4, "12", "NFO", kDay);
    sql("UPDATE " + t("SLBTRNMAST") + " SET POSTINGFLAG = 'Y' WHERE TRADENO = 4");
    EXPECT_THROW(validate(), common::Refusal);
}

// "Calculate Brokerage": the lot-size question, Yes to the entry and No; the brokerage once.
TEST_F(CtclValidation, LotSizesAndBrokerage) {
    stage(s_, trade(1, "U9", "SH1", "12345", ""));
    sql("INSERT INTO " + t("CONTRACTS") + " (CONTNAME, EXPIRYDATE, LOTSIZE, EXCHANGE) VALUES ('FUTSTKABC30DEC2026', DATE '2026-12-30', 0, 'BFO')");
    {
        ui::Recorder boxes;
        boxes.answer(QMessageBox::No);
        EXPECT_FALSE(validate({}, trades::ImportBasis::ShortName, true).priced);
        EXPECT_EQ(brokerageRuns_, 0);
        EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Lot Size not Defined for Some Contracts!, Do you want to Enter Lotsize Now?")));
    }
    {
        ui::Recorder boxes;
        boxes.answer(QMessageBox::Yes);
        lotSizesGiven_ = false;
        const trades::ValidateOutcome o = validate({}, trades::ImportBasis::ShortName, true);
        EXPECT_FALSE(o.priced);
        EXPECT_TRUE(o.lotSizesMissing);
        EXPECT_EQ(brokerageRuns_, 0);
    }
    {
        ui::Recorder boxes;
        boxes.answer(QMessageBox::Yes);
        lotSizesGiven_ = true;
        EXPECT_TRUE(validate({}, trades::ImportBasis::ShortName, true).priced);
        EXPECT_EQ(brokerageRuns_, 1);
    }
    // Brokerage off: no question, no brokerage.
    {
        ui::Recorder boxes;
        validate();
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(brokerageRuns_, 1);
    }
}

TEST_F(CtclValidation, TransfersAndTheBlankCodeRefusal) {
    stage(s_, trade(1, "U9", "SH1", "12345", ""));
    // A transferred row without a client code does not hold the transfer back.
    Trade old = trade(2, "U9", "ZZ", "12345", "");
    old.impFlag = QStringLiteral("Y");
    stage(s_, old);
    // TRFMAIN not "Y": nothing is transferred.
    EXPECT_FALSE(validate().transferred);
    sql("UPDATE " + t("PARA") + " SET TRFMAIN = 'Y' WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO'");
    const trades::ValidateOutcome slb = validate();
    EXPECT_TRUE(slb.transferred);
    EXPECT_EQ(slb.transfer.copied, 1);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("SLBTRNMAST") + " WHERE TRADENO = 1").toInt(), 2);

    stage(s_, trade(3, "U9", "SH1", "12345", ""));
    const trades::ValidateOutcome fo = validate({}, trades::ImportBasis::ShortName, false, true);
    EXPECT_TRUE(fo.transferred);
    EXPECT_EQ(value("SELECT count(*) FROM " + t("FOTRNMAST") + " WHERE TRADENO = 3").toInt(), 2);

    // A waiting row without a client code cancels the transfer and stays staged.
    stage(s_, trade(4, "U9", "NOBODY", "12345", ""));
    stage(s_, trade(5, "U9", "SH1", "12345", ""));
    const trades::ValidateOutcome blank = validate();
    EXPECT_TRUE(blank.blankCodes);
    EXPECT_FALSE(blank.transferred);
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_TRUE(notes_[0].text.startsWith(QStringLiteral("Blank Client Code Exist! Transfer is Cancelled"))) << notes_[0].text.toStdString();
    EXPECT_TRUE(notes_[0].text.contains(QStringLiteral("NOBODY")));
    EXPECT_EQ(value("SELECT count(*) FROM " + t(s_) + " WHERE IMP_FLAG IS NULL").toInt(), 2);
}

}  // namespace
