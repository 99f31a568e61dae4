/*
 * Opens the PARAM1 window on test tables and checks what it loads, refuses and stores. The usual
 * path is to write columns with SQL, build the window, put text into its fields, call Save and
 * read the database back. The recorder collects message texts and is created before the window, so
 * that messages raised on opening are caught too. The session's exchange and administrator flag
 * are likewise set before the window is built. Two tests skip Save and hand a map of field texts
 * straight to the check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/session.h"
#include "common/window/keys.h"
#include "params/PARAM1.h"
#include "params/exchange_rows.h"
#include "params/param_save.h"
#include "params/params_fixture.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"

namespace {

using paramstest::ParamsSuite;

// Every field of the window: its caption and the column it shows, in PARAMETERS (true) or PARA.
struct CaptionColumn {
    // "&&" stands for a single & on the label; the text is empty for the one field without a label
    // of its own.
    const char* caption;
    const char* column;
    bool parameters;
};
// The position in this list feeds sample(), so adding or moving an entry shifts the test values of
// those after it, and with them the fixed "V2X10" expected for PHNOS, entry 10 counted from 0.
// VOUCHERFLAG stands here twice because two controls show the same column; the load and save test
// treats that pair specially.
const CaptionColumn kFields[] = {
    {"FA Year From", "FINYRFROM", false},
    {"FA Year To", "FINYRTO", false},
    {"Service Tax Chargeable Code", "STAXCD", false},
    {"Service Tax Payable Code", "STAXPAY", false},
    {"Service Tax %(New)", "STAXPER", false},
    {"Service Tax Force Date(New)", "STAXFORCEDATE", false},
    {"Service Tax %(Old)", "STAXPER8", false},
    {"Service Tax Force Date(Old)", "STAXFORCEDATE8", false},
    {"NSE Trade ID", "NSETRDID", false},
    {"TurnOver Tax Control A/c", "NSETAXCD", false},
    {"Phone Nos.", "PHNOS", false},
    {"Juridiction", "SUBJECT", false},
    {"Data Folder", "FOLDERS", false},
    {"Path Folder For F&&O", "FOLDERS_FO", false},
    {"StampDuty Narration", "STAMPDUTYNARR", false},
    {"Exclude Stampduty From Strike Price", "STAMPDUTYONPREM", false},
    {"StampDuty Control A/c", "STAMPDUTYCONTROL", false},
    {"Brok Payable A/c Code", "FOBROKPAYCODE", false},
    {"Brok. On AS Trades", "BROKONAS", false},
    {"Contract Initialization Date", "FOCONTINITDATE", false},
    {"Direct Transfer To MAIN", "TRFMAIN", false},
    {"StampDuty Round", "FOSTAMPDUTYROUND", false},
    {"Voucher Verify/Release", "VOUCHERFLAG", false},
    {"Different Stax Control A/c", "DIFFSTAXCONTROL_FO", false},
    {"Active as CM(Y/N)", "MEMBERFLAG", false},
    {"Clg. Member Code(NSE)", "FOCMID", false},
    {"Clg. Bank for F&&O (NSE)", "FOCLGBANK", false},
    {"NSE F&&O Sebi Regn. No.", "FOSEBIREGNNO", false},
    {"BSE F&&O Sebi Regn. No.", "BFOSEBIREGNO", false},
    {"Expiry Billing System(Y/N)", "EXPIRYBILLING", false},
    {"Expiry Billign Start Date", "EXPIRYBILLINGSTARTDATE", false},
    {"TM Charges A/c Code", "FOTMBROKCODE", false},
    {"Periodic Billing(Y/N)", "FUTMONTHLYBILL", false},
    {"Trxn. Tax Applied on Premium Effective Date", "OPTION_TAX_EFFDATE", false},
    {"Clos. Price from Cap. Mkt.", "FOCLOSFROMCAPMKT", false},
    {"MTM Control A/c Code", "FOMTMCODE", false},
    {"Brokerage A/c Code(Charge)", "FOBROKACCOUNT", false},
    {"Brok. A/c Creation Narration", "BROKNARR", false},
    {"NSE Tax (F&&O)", "FONSETAX", false},
    {"Fast Sign File Naming Conventions", "FASTSIGNFILES", false},
    {"Data Lock By Date", "FODATELOCKNEW", false},
    {"StampDuty Calculation Type", "FOSTAMPDUTYTYPE", false},
    {"Calculating Bal", "FORMULA", false},
    {"", "PCR_FORMULA", false},
    {"ShortFall Control Code", "SHORTCONTROLCD", false},
    {"Security Margin Control A/c", "SECMARGINCONTROLFO", false},
    {"Sec. Value Control Code", "SECCONTROL", false},
    {"Voucher Release System", "VOUCHERFLAG", false},
    {"Margin A/c Opening Mandatory", "MARGINACCOUNTMANDATORY", false},
    {"Mapin ID", "FOMAPIN", false},
    {"Brok Applied (Strikeprice+Prem.)", "BROK_STRIKEPREM", false},
    {"Trx Tax Applied on Premium%", "OPTION_TAX_PER", false},
    {"Posting Interval(0/1)", "MTMDAYS", false},
    {"Posting of ShortFall Penality Interval (2/3)", "PENALITYDAYS", false},
    {"STT Calculation(C)/Import(I)", "STTCALIMP", false},
    {"Option Brokerage Change Applied Date", "PREM_STRIKE_APPDATE", false},
    {"STT On Bill Applied Date", "FOSTTONBILLEFFECTDATE", false},
    {"StampDuty on Bill App. Date", "FOSTAMPONBILLEFFECTDATE", false},
    {"STT Control Account", "FOSTTCONTROLACCOUNT", false},
    {"Trx Tax Applied on Expiry Trades", "TURNTAXONEXP", false},
    {"Min Brok On Individual Bill", "MINBROKBILL", false},
    {"Active Trnx Tax", "ACTIVETRNXTAX", false},
    {"Passive Trnx Tax", "PASSIVETRNXTAX", false},
    {"Apply Active/Passive Trnx Tax", "ACTIVEAPPLY", false},
    {"Default Exchange", "DEFAULTEXCHANGE", false},
    {"Check Taxes During Billing", "FOPOSTINGPARAMETER", false},
    {"Min Stamp Bill", "MINSTAMPBILL", false},
    {"Member", "MEMBER", false},
    {"Multi Client Code", "MULTI_CLIENT", false},
    {"BFO Turn Tax (OPTIDX)", "TURNTAX_OPTIDX", false},
    {"BFO Turn Tax (FUTIDX)", "TURNTAX_FUTIDX", false},
    {"BFO Turn Tax (OPTSTK)", "TURNTAX_OPTSTK", false},
    {"BFO Turn Tax (FUTSTK)", "TURNTAX_FUTSTK", false},
    {"G.E. Margin %", "GEMARGINPER", true},
    {"STT Pay Enable", "STTPAYENABLEFO", true},
    {"NetRate Round Off", "FO_NETRATERND", true},
    {"Lines/Page for Contract Note", "CONTLINE", true},
    {"New STT Date(Option)", "OPTSTTCHANGEDATE", true},
    {"Stampduty on Expiry Trades", "STAMPONEXP", true},
    {"Option MTM Control A/c", "OPTMTMCONTROLAC", true},
    {"New Security System", "FONEWSECURITY", true},
    {"Value Date in Financial", "VALDATEINFIN", true},
    {"Interest Calculation Narration", "INTTCAL_NARR", true},
    {"STT Round Off", "FOSTTROUND", true},
};

// Columns that hold account codes. sample() gives them codes from P01 to P09, since made-up text
// would be refused on save as an unknown account.
const QStringList kAccountColumns = {"STAXCD", "STAXPAY", "NSETAXCD", "FOCMID", "FOCLGBANK", "FOTMBROKCODE",
                                     "FOMTMCODE", "FOBROKACCOUNT", "FOSTTCONTROLACCOUNT", "OPTMTMCONTROLAC"};

class Param1 : public ParamsSuite {
protected:
    // The control that shows a caption (the line under "Calculating Bal" has none).
    static QString objectFor(PARAM1& w, const CaptionColumn& f) {
        if (QString(f.caption).isEmpty()) return QStringLiteral("TxtPCR_FORMULA");
        QString caption = f.caption;
        caption.replace("&&", "&");
        // Relies on the rule that a label named "lbl" plus X belongs to the control X: lblTxtPHNOS
        // gives TxtPHNOS. A control is thus found by what the user reads, and a changed caption or
        // a renamed label shows up as a failure.
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == caption && l->objectName().startsWith("lbl")) return l->objectName().mid(3);
        ADD_FAILURE() << "no field captioned " << f.caption;
        return {};
    }

    // Asks the database for the type, since the column lives in a different table depending on the
    // exchange. sample() picks its value by this text.
    static QString typeOf(const CaptionColumn& f, const QString& exchange) {
        const QString table = params::tableFor(f.parameters ? params::RowSet::Parameters : params::RowSet::Para, exchange);
        return db::columnType(db(), owner(), table, f.column);
    }

    // A value that fits the column; variant 1 and 2 differ in every column.
    static QVariant sample(const CaptionColumn& f, const QString& type, int i, int variant) {
        const QString column = f.column;
        // These three columns take a few fixed values, so the general rules further down don't
        // suit them.
        if (column == "MTMDAYS") return variant == 1 ? "1" : "0";
        if (column == "PENALITYDAYS") return variant == 1 ? "3" : "2";
        if (column == "STTCALIMP") return variant == 1 ? "I" : "C";
        // Gives P01 to P09. The variants are 4 apart, which is no multiple of 9, so they differ:
        // for i = 2, variant 1 gives (2 + 4) % 9 + 1 = 7, P07, and variant 2 gives (2 + 8) % 9 + 1
        // = 2, P02.
        if (kAccountColumns.contains(column)) return QString("P0%1").arg((i + 4 * variant) % 9 + 1);
        if (type == "date") return QDate(2024, 1, 1).addDays(i + 100 * variant);
        if (type.startsWith("numeric")) {
            // One digit from 1 to 9, never 0, so that it fits narrow columns and can't be mistaken
            // for an emptied field stored as 0.
            const QString digit = QString::number((i + variant) % 9 + 1);
            // A type that ends in ",0)" or has no comma takes no decimals and gets the bare digit;
            // the others get .5 as well. A numeric(5,2) column with i = 4 and variant 1 gives (4 +
            // 1) % 9 + 1 = 6, so 6.5.
            return type.endsWith(",0)") || !type.contains(',') ? digit : digit + ".5";
        }
        if (type == "character varying(1)") return variant == 1 ? "Y" : "N";
        // Variant first, then position: V2X10 is the second value of entry 10.
        return QString("V%1X%2").arg(variant).arg(i);
    }

    // Turns a sample into the text a field shows for it. Dates take the form dd-MM-yyyy, in which
    // the stored dates are read back too.
    static QString shown(const QVariant& v) {
        return v.metaType().id() == QMetaType::QDate ? v.toDate().toString("dd-MM-yyyy") : v.toString();
    }

    // PostgreSQL returns a numeric with the full scale of its column, 6.50 for 6.5, so the value
    // goes through plainNumber before it is compared with shown().
    static QString stored(const CaptionColumn& f, const QString& exchange) {
        const QString v = f.parameters ? parametersValue(exchange, f.column) : paraValue(exchange, f.column);
        return params::plainNumber(v);
    }

    static void setColumn(const CaptionColumn& f, const QString& exchange, const QVariant& v) {
        const QString table = t(params::tableFor(f.parameters ? params::RowSet::Parameters : params::RowSet::Para, exchange));
        // Table and column names can't be bound as parameters, so they go into the text, while the
        // value and the exchange are bound. A row whose EXCHANGE is null counts as NFO.
        sql(QString("UPDATE %1 SET %2 = ? WHERE coalesce(EXCHANGE,'NFO') = ?").arg(table, f.column), {v, exchange});
    }

    static void choose(PARAM1& w, const QString& exchange) {
        auto* combo = w.findChild<QComboBox*>("CmbExchange");
        combo->setCurrentIndex(combo->findText(exchange));
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // signal is sent by hand to act out a real selection.
        emit combo->activated(combo->currentIndex());
    }
};

// For each exchange, variant 1 goes into the columns and must show in the window; then variant 2
// is typed and saved, and the columns must hold it. As the two variants differ, a field left out
// of the save shows up with its old value. The counter i has to advance for each entry in each
// loop, or the samples no longer match.
TEST_F(Param1, LoadsAndSavesEveryFieldOfEachExchange) {
    for (const QString exchange : {"NFO", "SLB"}) {
        SCOPED_TRACE(exchange.toStdString());
        int i = 0;
        for (const CaptionColumn& f : kFields) {
            // Skips the second control on VOUCHERFLAG, whose sample could overwrite the value just
            // written for the first.
            if (QString(f.caption) != "Voucher Release System") setColumn(f, exchange, sample(f, typeOf(f, exchange), i, 1));
            ++i;
        }
        common::session().exchange = exchange;
        ui::Recorder boxes;
        PARAM1 w;
        i = 0;
        for (const CaptionColumn& f : kFields) {
            const QString object = objectFor(w, f);
            QVariant expected = sample(f, typeOf(f, exchange), i, 1);
            // This control shows what the first VOUCHERFLAG entry stored, not the sample for its
            // own position, so the expected value is read from the table.
            if (QString(f.caption) == "Voucher Release System") expected = paraValue(exchange, "VOUCHERFLAG");
            EXPECT_EQ(w.fieldText(object), shown(expected)) << f.caption;
            ++i;
        }
        i = 0;
        for (const CaptionColumn& f : kFields) {
            QVariant next = sample(f, typeOf(f, exchange), i, 2);
            // Both controls save into one column. With the same text in both, the result doesn't
            // depend on which is written last.
            if (QString(f.column) == "VOUCHERFLAG") next = "N";
            w.setFieldText(objectFor(w, f), shown(next));
            ++i;
        }
        w.Save();
        // value() gives empty text for the index -1, so a save without a message fails this check
        // instead of reading outside the list.
        ASSERT_EQ(boxes.texts().value(boxes.texts().size() - 1), "Parameters Updated Successfully") << boxes.texts().join("|").toStdString();
        i = 0;
        for (const CaptionColumn& f : kFields) {
            QVariant next = sample(f, typeOf(f, exchange), i, 2);
            if (QString(f.column) == "VOUCHERFLAG") next = "N";
            EXPECT_EQ(stored(f, exchange), shown(next)) << f.caption;
            ++i;
        }
    }
    // Saving SLB left the NFO rows as the NFO save wrote them.
    EXPECT_EQ(paraValue("NFO", "PHNOS"), "V2X10");
}

TEST_F(Param1, SwitchingExchangeShowsThatExchangesValuesOnly) {
    sql("UPDATE " + t("PARA") + " SET FINYRFROM = DATE '2024-04-01', EXPIRYBILLING = 'Y', STAXCD = 'P01'");
    // Nulls in the SLB rows make a leftover visible: a field not cleared on the switch would still
    // show 01-04-2024, Y, P01 or 40.
    sql("UPDATE " + t("PARA_FIXES") + " SET FINYRFROM = NULL, EXPIRYBILLING = NULL, STAXCD = NULL WHERE EXCHANGE = 'SLB'");
    sql("UPDATE " + t("PARAMETERS") + " SET CONTLINE = 40");
    sql("UPDATE " + t("PARAMETERS_FIXES") + " SET CONTLINE = NULL WHERE EXCHANGE = 'SLB'");
    ui::Recorder boxes;
    PARAM1 w;
    EXPECT_EQ(w.fieldText("DtFINYRFROM"), "01-04-2024");
    EXPECT_EQ(w.fieldText("CmbEXPIRYBILLING"), "Y");
    EXPECT_EQ(w.fieldText("TxtCONTLINE"), "40");
    choose(w, "SLB");
    EXPECT_EQ(w.fieldText("DtFINYRFROM"), "");  // nothing of NFO carried over
    EXPECT_EQ(w.fieldText("CmbEXPIRYBILLING"), "");
    EXPECT_EQ(w.fieldText("TxtSTAXCD"), "");
    // A null CONTLINE shows as 35, neither empty nor the 40 of NFO.
    EXPECT_EQ(w.fieldText("TxtCONTLINE"), "35");
    // An edit not saved is dropped by a change of exchange.
    w.setFieldText("TxtPHNOS", "typed");
    // Going to NFO and back loads the SLB row again, so the typed text has to be gone.
    choose(w, "NFO");
    choose(w, "SLB");
    EXPECT_EQ(w.fieldText("TxtPHNOS"), paraValue("SLB", "PHNOS"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(Param1, ExchangeListHoldsNfoAloneWithoutTheFurtherExchanges) {
    // With BSEFO at N the list offers NFO alone, and the window falls back to it although the
    // session asks for SLB.
    sql("UPDATE " + t("PARA") + " SET BSEFO = 'N'");
    common::session().exchange = "SLB";
    ui::Recorder boxes;
    PARAM1 w;
    auto* combo = w.findChild<QComboBox*>("CmbExchange");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), "NFO");
}

TEST_F(Param1, SaveKeepsTheLockDateThatBillPostingMoved) {
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = DATE '2024-05-01'");
    ui::Recorder boxes;
    PARAM1 w;
    EXPECT_EQ(w.fieldText("DtFODATELOCKNEW"), "01-05-2024");
    // Changes the row behind the open window, which still shows 01-05-2024. A save that wrote back
    // each field as shown would reset the date to that, so a field the user hasn't touched has to
    // stay out of the update.
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = DATE '2024-05-20'");  // bill posting meanwhile
    w.setFieldText("TxtPHNOS", "22223333");
    w.Save();
    EXPECT_EQ(paraValue("NFO", "FODATELOCKNEW"), "20-05-2024");
    EXPECT_EQ(paraValue("NFO", "PHNOS"), "22223333");

    // The administrator's own edit is written.
    w.setFieldText("DtFODATELOCKNEW", "31052024");
    // "31052024" without separators is read as day, month and year. The text now differs from the
    // loaded one, so this time the date is written.
    w.Save();
    EXPECT_EQ(paraValue("NFO", "FODATELOCKNEW"), "31-05-2024");
}

TEST_F(Param1, OnlyTheAdministratorChangesTheLockDate) {
    sql("UPDATE " + t("PARA") + " SET FODATELOCKNEW = DATE '2024-05-01'");
    common::session().IsAdminUser = false;
    ui::Recorder boxes;
    PARAM1 w;
    EXPECT_TRUE(w.findChild<QLineEdit*>("DtFODATELOCKNEW")->isReadOnly());
    w.setFieldText("DtFODATELOCKNEW", "01-01-2030");  // even if the text changed, it is not written
    w.setFieldText("TxtPHNOS", "1");
    w.Save();
    EXPECT_EQ(paraValue("NFO", "FODATELOCKNEW"), "01-05-2024");
    // The restriction concerns the date alone; the rest of the same save goes through.
    EXPECT_EQ(paraValue("NFO", "PHNOS"), "1");
}

TEST_F(Param1, InvalidAccountIsRefusedOnSaveByEveryRoute) {
    const QString before = paraValue("NFO", "PHNOS");
    ui::Recorder boxes;
    PARAM1 w;
    w.show();
    w.activateWindow();
    // Key presses and shortcuts depend on an active window, so the test stops here if it doesn't
    // get one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Button, menu entry and F9 have to end in the same check, so that none of them is a way
    // around it.
    const std::function<void()> routes[] = {
        [&] { w.findChild<QPushButton*>("CmdSave")->click(); },
        [&] { w.findChild<QAction*>("mnuSave")->trigger(); },
        [&] { QTest::keyClick(&w, Qt::Key_F9); },
    };
    int route = 0;
    for (const auto& run : routes) {
        boxes.clear();
        // Both texts are set again for each route. The second is valid by itself, so its column
        // would change if a refused save wrote part of the fields.
        w.setFieldText("TxtSTAXPAY", "zz9");
        w.setFieldText("TxtPHNOS", "changed");
        run();
        EXPECT_EQ(boxes.texts(), QStringList{"Invalid Client Code!\n\"Service Tax Payable Code\": no account has the code \"ZZ9\"."})
            << route;
        // The code is turned into capitals in the field even though it's refused, and the message
        // quotes it in that form.
        EXPECT_EQ(w.fieldText("TxtSTAXPAY"), "ZZ9") << route;
        EXPECT_EQ(paraValue("NFO", "PHNOS"), before) << route;
        ++route;
    }
}

TEST_F(Param1, LeavingAFieldChecksItAndKeepsTheFocusThere) {
    ui::Recorder boxes;
    PARAM1 w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        const char* field;
        const char* typed;
        const char* message;
        const char* after;
        const char* valid;  // what lets the focus go on to the next case
    } cases[] = {
        {"TxtSTAXPAY", "zz", "Invalid Client Code!\n\"Service Tax Payable Code\": no account has the code \"ZZ\".", "ZZ", ""},
        // A code longer than the column is cut to fit; the refusal says which field and its width.
        {"TxtNSETAXCD", "trxntax", "Invalid Client Code!\n\"TurnOver Tax Control A/c\": no account has the code \"TRXNTA\". "
                                   "The field takes at most 6 characters.", "TRXNTA", ""},
        {"TxtFOCLGBANK", "nope", "Invalid Client Code!\n\"Clg. Bank for F&O (NSE)\": no account has the code \"NOPE\".", "NOPE", ""},
        {"TxtFOCMID", "p01", "", "P01", "P01"},
        {"TxtMTMDAYS", "5", "Invalid Posting Interval!", "5", "1"},
        {"TxtPENALITYDAYS", "3", "", "3", "3"},
    };
    // Typing key by key and leaving with Tab sends the events a user would cause, so the length
    // limit, the capitals and the check on leaving are tested together.
    for (const auto& c : cases) {
        boxes.clear();
        auto* edit = w.findChild<QLineEdit*>(c.field);
        kit::focusControl(&w, c.field);
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        // Lets queued events run, so that a focus change put off until after the Tab has taken
        // place before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts().join("|"), QString(c.message)) << c.field;
        EXPECT_EQ(edit->text(), c.after) << c.field;
        // A case without a message was accepted, so the focus may have moved on and isn't checked.
        if (*c.message) {
            EXPECT_TRUE(edit->hasFocus()) << c.field;
        }
        // The next case takes the focus away from here, which checks the field again. A text that
        // passes, empty for most of the accounts, keeps that from adding a message or holding the
        // focus.
        edit->setText(c.valid);
    }
}

TEST_F(Param1, SaveChecksRefuseInTheirOrder) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    // Each case puts one fault into texts that otherwise pass, so the message can be traced to
    // that field. For the first, the date is enough, because the control account is left empty.
    // The last is 31 February, a date that doesn't exist.
    const Case cases[] = {
        {"DtFOSTTONBILLEFFECTDATE", "01-04-2024", "STT Control A/c Can't Be Blank When STT applied on Bill"},
        {"TxtFOSTTCONTROLACCOUNT", "NOPE", "Invalid Code!\n\"STT Control Account\": no account has the code \"NOPE\"."},
        {"TxtGEMARGINPER", "12a", "Invalid G.E. Margin % "},
        {"TxtOPTMTMCONTROLAC", "NOPE", "Invalid Code!\n\"Option MTM Control A/c\": no account has the code \"NOPE\"."},
        {"TxtMTMDAYS", "", "Invalid Posting Interval!"},
        {"TxtPENALITYDAYS", "4", "Invalid Posting Interval!"},
        {"TxtSTAXCD", "p01", "Invalid Client Code!\n\"Service Tax Chargeable Code\": no account has the code \"p01\"."},  // as typed
        {"DtOPTION_TAX_EFFDATE", "31022024", "Invalid Date"},
    };
    ui::Recorder boxes;
    PARAM1 w;
    // Takes what the window loaded and empties the STT date and its control account, which belong
    // together: once the date is set, the account is required. Left filled, they could raise a
    // message of their own ahead of the one a case expects.
    const params::FieldTexts clean = [&] {
        params::FieldTexts texts;
        for (const params::ParamField& f : params::paramFields()) texts.insert(f.object, w.fieldText(f.object));
        texts.insert("DtFOSTTONBILLEFFECTDATE", "");
        texts.insert("TxtFOSTTCONTROLACCOUNT", "");
        return texts;
    }();
    for (const Case& c : cases) {
        // A fresh copy for each case, since CheckParam1 can change the texts it is given.
        params::FieldTexts texts = clean;
        texts.insert(c.field, c.text);
        const auto problem = params::CheckParam1(texts);
        ASSERT_TRUE(problem.has_value()) << c.field;
        EXPECT_EQ(problem->text, c.message) << c.field;
    }
    params::FieldTexts texts = clean;
    texts.insert("TxtGEMARGINPER", "12.5");
    texts.insert("TxtSTAXPAY", "p02");
    EXPECT_FALSE(params::CheckParam1(texts).has_value());
    // The check writes the capitals back into the map passed to it, p02 to P02, so the texts after
    // the call are the ones to go on with.
    EXPECT_EQ(texts.value("TxtSTAXPAY"), "P02");
}

TEST_F(Param1, EveryNumberFieldRefusesWhatItsColumnCannotHold) {
    ui::Recorder boxes;
    PARAM1 w;
    params::FieldTexts clean;
    for (const params::ParamField& f : params::paramFields()) clean.insert(f.object, w.fieldText(f.object));
    // Counts the fields tested, so that a list without a matching field fails at the end instead
    // of passing with nothing checked.
    int fields = 0;
    for (const params::ParamField& f : params::paramFields()) {
        if (f.precision == 0 || f.check != params::FieldCheck::None) continue;  // the intervals take 0 to 3 only
        ++fields;
        const QString name = params::fieldName(f);
        // The smallest whole number with one digit too many. Precision 5 and scale 2 leave three
        // digits before the point, so the text is a 1 and three zeros, 1000, where 999 would still
        // fit.
        const QString beyond = QStringLiteral("1") + QString(f.precision - f.scale, QLatin1Char('0'));
        const QString tooLong = name + QStringLiteral(" holds at most %1 digits before the point").arg(f.precision - f.scale);
        // A leading-number field stores the number its text begins with; the others store the text.
        const bool leading = f.save != params::SaveRule::Text;
        std::vector<std::pair<QString, QString>> cases{{beyond, tooLong}};
        // Letters after the number don't help here: 1000abc begins with 1000, which is too long as
        // well. The other fields need the whole text to be a number, so they refuse 1.2.3 and abc.
        if (leading) cases.push_back({beyond + "abc", tooLong});
        else cases.insert(cases.end(), {{"1.2.3", name + " is no number: 1.2.3"}, {"abc", name + " is no number: abc"}});
        for (const auto& [text, message] : cases) {
            params::FieldTexts texts = clean;
            texts.insert(f.object, text);
            const auto problem = params::CheckParam1(texts);
            // ASSERT, because the lines after it read through the optional.
            ASSERT_TRUE(problem.has_value()) << f.object.toStdString() << " " << text.toStdString();
            EXPECT_EQ(problem->object, f.object);
            // G.E. Margin % keeps its own message for a text that is no number.
            if (f.object != "TxtGEMARGINPER" || text == beyond) {
                EXPECT_EQ(problem->text, message) << f.object.toStdString();
            }
        }
    }
    EXPECT_GT(fields, 0);
}

TEST_F(Param1, SttControlAccountTakesNoMoreThanItsColumnHolds) {
    // An account of 7 characters exists, but the column keeps 6: the box cuts the code, and the
    // save names the field instead of failing on the too long value.
    sql("INSERT INTO " + t("PARTYMST") + " (PAR_CODE, PAR_NAME) VALUES ('TRXNTAX', 'Charges')");
    ui::Recorder boxes;
    PARAM1 w;
    auto* edit = w.findChild<QLineEdit*>("TxtFOSTTCONTROLACCOUNT");
    edit->clear();
    // Typed key by key, so that the length limit of the box applies as it does for a user.
    QTest::keyClicks(edit, "TRXNTAX");
    EXPECT_EQ(edit->text(), "TRXNTA");
    const QString before = paraValue("NFO", "FOSTTCONTROLACCOUNT");
    w.Save();
    // TRXNTA isn't accepted for the longer TRXNTAX: the lookup wants the whole code, not its
    // beginning.
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid Code!\n\"STT Control Account\": no account has the code \"TRXNTA\". "
                                         "The field takes at most 6 characters."});
    EXPECT_EQ(paraValue("NFO", "FOSTTCONTROLACCOUNT"), before);
    sql("DELETE FROM " + t("PARTYMST") + " WHERE PAR_CODE = 'TRXNTAX'");
}

TEST_F(Param1, TextLongerThanItsColumnIsRefusedNamingTheFieldAndNothingIsWritten) {
    // The boxes that take more characters than their column holds.
    const struct {
        const char* field;
        const char* message;
    } cases[] = {
        {"TxtSUBJECT", "Text Too Long!\n\"Juridiction\": the text has 51 characters; the field takes at most 50. Nothing was saved."},
        {"TxtFOLDERS", "Text Too Long!\n\"Data Folder\": the text has 251 characters; the field takes at most 250. Nothing was saved."},
        {"TxtFOLDERS_FO", "Text Too Long!\n\"Path Folder For F&O\": the text has 251 characters; the field takes at most 250. Nothing was saved."},
        {"TxtFORMULA", "Text Too Long!\n\"Calculating Bal\": the text has 151 characters; the field takes at most 150. Nothing was saved."},
        {"TxtPCR_FORMULA",
         "Text Too Long!\nthe line under \"Calculating Bal\": the text has 151 characters; the field takes at most 150. Nothing was saved."},
        {"CmbFOSTAMPDUTYTYPE",
         "Text Too Long!\n\"StampDuty Calculation Type\": the text has 2 characters; the field takes at most 1. Nothing was saved."},
        {"TxtSHORTCONTROLCD", "Text Too Long!\n\"ShortFall Control Code\": the text has 11 characters; the field takes at most 10. Nothing was saved."},
        {"TxtSECMARGINCONTROLFO",
         "Text Too Long!\n\"Security Margin Control A/c\": the text has 11 characters; the field takes at most 10. Nothing was saved."},
        {"TxtSECCONTROL", "Text Too Long!\n\"Sec. Value Control Code\": the text has 16 characters; the field takes at most 15. Nothing was saved."},
        {"TxtMULTI_CLIENT", "Text Too Long!\n\"Multi Client Code\": the text has 351 characters; the field takes at most 350. Nothing was saved."},
        // An account field: no account has a code longer than the column, and that is said first.
        {"TxtFOTMBROKCODE", "Invalid Client Code!\n\"TM Charges A/c Code\": no account has the code \"AAAAAAAAAAA\"."},
    };
    // Both rows as JSON text, so one comparison covers the columns of both tables and not just the
    // field being refused.
    const auto rows = [] {
        return value("SELECT row_to_json(p)::text FROM " + t("PARA") + " p") + value("SELECT row_to_json(p)::text FROM " + t("PARAMETERS") + " p");
    };
    const QString before = rows();
    ui::Recorder boxes;
    PARAM1 w;
    size_t refused = 0;
    // Walks the window's own field list and not the cases, so a text box that takes more than its
    // column and isn't listed makes the test fail.
    for (const params::ParamField& f : params::paramFields()) {
        if (f.kind != params::FieldKind::Text && f.kind != params::FieldKind::EditList) continue;
        const QString type = db::columnType(db(), owner(), params::tableFor(f.row, "NFO"), f.column);
        if (!type.startsWith("character varying(")) continue;
        // "character varying(" has 18 characters. From "character varying(50)", mid(18) leaves
        // "50)" and chopped(1) then leaves "50".
        const int width = type.mid(18).chopped(1).toInt();
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const auto& c) { return f.object == c.field; });
        const QString loaded = w.fieldText(f.object);
        // One character over the width, the shortest text that must not be stored.
        w.setFieldText(f.object, QString(width + 1, QLatin1Char('A')));
        if (w.fieldText(f.object).size() <= width) {
            // The box itself takes no more than the column holds.
            EXPECT_TRUE(c == std::end(cases) && f.maxLength > 0) << f.object.toStdString();
        } else {
            EXPECT_NE(c, std::end(cases)) << f.object.toStdString() << " takes more than its " << width << " characters";
            boxes.clear();
            // Gives the save a valid change as well: if the refusal didn't stop the whole save,
            // the new phone number would show in rows().
            w.setFieldText("TxtPHNOS", "changed");
            w.Save();
            if (c != std::end(cases)) {
                EXPECT_EQ(boxes.texts().join("|"), QString(c->message)) << c->field;
            }
            EXPECT_EQ(rows(), before) << f.object.toStdString();
            ++refused;
        }
        // Puts the loaded text back, so that the next field is the only one at fault.
        w.setFieldText(f.object, loaded);
    }
    // Catches a listed name that matches no field, which the loop would pass over without a word.
    EXPECT_EQ(refused, std::size(cases));

    // What fits is saved whole.
    boxes.clear();
    // Exactly the 50 characters the column holds, the longest text that must still be accepted.
    w.setFieldText("TxtSUBJECT", QString(50, QLatin1Char('J')));
    w.Save();
    EXPECT_EQ(boxes.texts(), QStringList{"Parameters Updated Successfully"});
    EXPECT_EQ(paraValue("NFO", "SUBJECT"), QString(50, QLatin1Char('J')));
}

TEST_F(Param1, SaveOfTwoRowsIsOneTransactionAndAMissingRowIsReported) {
    common::session().exchange = "DEBT";
    ui::Recorder boxes;
    PARAM1 w;
    const QString phone = paraValue("DEBT", "PHNOS");
    // Deleted after the window has loaded, so the gap comes to light on the save and not on
    // opening.
    sql("DELETE FROM " + t("PARAMETERS_FIXES") + " WHERE EXCHANGE = 'DEBT'");
    // One edit for each table: PHNOS belongs to the PARA side and GEMARGINPER to PARAMETERS. With
    // a single edit the test couldn't show that one update is undone when the other finds no row.
    w.setFieldText("TxtPHNOS", "98765");
    w.setFieldText("TxtGEMARGINPER", "12.5");
    w.Save();
    EXPECT_TRUE(boxes.texts().join("|").contains("PARAMETERS_FIXES")) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(paraValue("DEBT", "PHNOS"), phone);  // the PARA half was rolled back
}

TEST_F(Param1, SaveWithoutChangesSaysSoAndWritesNothing) {
    // A null FORMULA shows the default text in the window. Nobody typed that, so it must not count
    // as a change, and the column is still null after the save, read back here as empty text.
    sql("UPDATE " + t("PARA") + " SET STAXPER = NULL, FORMULA = NULL");
    ui::Recorder boxes;
    PARAM1 w;
    EXPECT_EQ(w.fieldText("TxtFORMULA"), params::kDefaultFormula);
    w.Save();
    EXPECT_EQ(boxes.texts(), QStringList{"Nothing was changed, so nothing was saved."});
    EXPECT_EQ(paraValue("NFO", "FORMULA"), "");

    // Conversions of the fields that change their text when stored.
    boxes.clear();
    w.setFieldText("TxtSTAXPER", "  12.36 ");
    // An emptied CONTLINE is stored as 0, while a blank STAXPER becomes null at the end of this
    // test; the two fields follow different rules.
    w.setFieldText("TxtCONTLINE", "");
    w.Save();
    EXPECT_EQ(params::plainNumber(paraValue("NFO", "STAXPER")), "12.36");
    EXPECT_EQ(parametersValue("NFO", "CONTLINE"), "0");
    w.setFieldText("TxtSTAXPER", "   ");
    w.Save();
    EXPECT_EQ(paraValue("NFO", "STAXPER"), "");
}

TEST_F(Param1, NumberFieldsStoreTheNumberTheirTextBeginsWith) {
    ui::Recorder boxes;
    PARAM1 w;
    // The number at the start of the text counts: "10%" gives 10, ".5" gives 0.5, and text that
    // begins with no number gives 0. The cases run in one window, so each save starts from the
    // state the one before it left.
    const struct {
        const char* field;
        const char* typed;
        const char* stored;  // "" for null
    } cases[] = {
        {"TxtSTAXPER", "12.5abc", "12.5"}, {"TxtSTAXPER", ".5", "0.5"},     {"TxtSTAXPER", "7.", "7"}, {"TxtSTAXPER", "10%", "10"},
        {"TxtSTAXPER", " -3 ", "-3"},      {"TxtSTAXPER", "abc", "0"},      {"TxtSTAXPER", "  ", ""},
        {"TxtCONTLINE", "35 lines", "35"}, {"TxtCONTLINE", "abc", "0"},     {"TxtCONTLINE", "", "0"},
    };
    for (const auto& c : cases) {
        w.setFieldText(c.field, c.typed);
        w.Save();
        // STAXPER lies in PARA and CONTLINE in PARAMETERS, hence the two ways of reading back.
        const QString stored = QString(c.field) == "TxtSTAXPER" ? paraValue("NFO", "STAXPER") : parametersValue("NFO", "CONTLINE");
        EXPECT_EQ(params::plainNumber(stored), c.stored) << c.field << " " << c.typed;
    }
    // One success message for each case shows that no save was skipped as unchanged. The last two
    // cases both store 0 and still count as two saves.
    EXPECT_EQ(boxes.texts().filter("Updated").size(), qsizetype(std::size(cases))) << boxes.texts().join("|").toStdString();
}

TEST_F(Param1, OpeningAddsItsColumnsWhenMissing) {
    // Takes one column from each of the two PARA tables, so opening the window has to restore
    // both, not just the table of the exchange it shows.
    sql("ALTER TABLE " + t("PARA_FIXES") + " DROP COLUMN TURNTAX_OPTSTK");
    sql("ALTER TABLE " + t("PARA") + " DROP COLUMN MEMBER");
    ui::Recorder boxes;
    PARAM1 w;
    EXPECT_TRUE(db::columnExists(db(), owner(), "PARA_FIXES", "TURNTAX_OPTSTK"));
    // The restored MEMBER column holds Y and not null, and the window that added it already shows
    // that value.
    EXPECT_EQ(paraValue("NFO", "MEMBER"), "Y");
    EXPECT_EQ(w.fieldText("CmbMEMBER"), "Y");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

}  // namespace
