/*
 * Drives the mail windows without showing them: a test builds a window, finds its controls by
 * object name, fills them, calls the button's method and compares the message boxes that
 * ui::Recorder caught. The recorder is built before the window because a constructor can already
 * raise messages, as the bounce window does. Clearing it between steps makes each expectation list
 * only the boxes raised since then. What a window stored is then read back from the database, not
 * from its controls.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "common/window/grid.h"
#include "mail/FrmBounceLog.h"
#include "mail/FrmBouncmail.h"
#include "mail/FrmMailSetting.h"
#include "mail/frmcontlog.h"
#include "mail/frmsendmail.h"
#include "mail/mail_settings.h"
#include "mail/mail_tables.h"
#include "mail/smtpserver.h"
#include "mail_fixture.h"
#include "platform/crypto/certificates.h"
#include "platform/crypto/test_certificates.h"
#include "platform/ui/messages.h"

namespace {

class MailWindows : public mailtest::MailSuite {
protected:
    // The windows take their first segment from the session's exchange, NFO giving FO, so it has
    // to be set before a window is built.
    void SetUp() override {
        MailSuite::SetUp();
        common::session().exchange = "NFO";
    }
    // Looks through all levels of children for the object name and the type together. A miss is
    // reported with the name, since the null pointer alone would not tell which control was
    // absent.
    template <class T>
    static T* find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(MailWindows, SendMailWindowListsCertificatesAndCollectsTheDay) {
    // The certificate must be in the folder before the window is built, because the constructor
    // fills the list of digital IDs.
    ASSERT_TRUE(crypttest::makePemPair(crypto::defaultCertificateFolder(), "broker", "Velmora Broking", "sign@velmora.test"));
    client("A001", "Asha", "a@client.test");
    QTemporaryDir data;
    const QString folder = QDir(data.path()).filePath("03062026");
    write(folder, "FOCN_A001_03062026.html");
    // Has no ending, so it is not taken for a document at all: the count below shows it neither as
    // accepted nor as rejected.
    write(folder, "FOCN_ZZ_03062026");

    ui::Recorder boxes;
    frmsendmail w;
    EXPECT_EQ(w.windowTitle(), "Sending Digital Mails");
    // isVisibleTo asks whether the control would show if the window did; isVisible would be false
    // for all of them, as the window is never shown.
    for (const char* name : {"Frame1", "Option3", "Option4", "Combo2", "Label7", "Combo3", "Check1", "Text2", "Text3", "DTPicker1",
                             "Text5", "Text6", "Drive1", "Dir1", "Text1", "Text7", "Label11", "Grid1", "Command3", "Command1", "Command4"})
        EXPECT_TRUE(find<QWidget>(&w, name)->isVisibleTo(&w)) << name;
    for (const char* name : {"Option1", "Option2", "Text4", "Command2", "file1", "Combo1", "pb1"})
        EXPECT_FALSE(find<QWidget>(&w, name)->isVisibleTo(&w)) << name;
    for (const char* name : {"m_frmcomcontlog", "m_mailsetting", "m_checkbounce", "m_bouncelog"}) find<QAction>(&w, name);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(find<QComboBox>(&w, "Combo2")->currentText().endsWith("|Velmora Broking"));
    EXPECT_EQ(find<QLabel>(&w, "Label7")->text(), "sign@velmora.test");
    EXPECT_EQ(find<QComboBox>(&w, "Combo3")->currentText(), "CONTRACT_NOTE");
    EXPECT_EQ(find<QLineEdit>(&w, "Text2")->text(), "CN_CODE_DDMMYYYY_SEGMENT_SETTNO.html");
    EXPECT_EQ(w.segmentName(), "FO");
    EXPECT_TRUE(QDir(home()).exists("CONTRACT_NOTE"));
    EXPECT_EQ(find<QLineEdit>(&w, "Text1")->text(), home());

    find<QRadioButton>(&w, "Option4")->click();
    EXPECT_EQ(w.segmentName(), "BSEFO");
    // Back to FO before collecting: under BSEFO the FOCN_ file would not pass the name check.
    find<QRadioButton>(&w, "Option3")->click();
    find<QLineEdit>(&w, "Text3")->setText("03-06-2026");
    // The folder's name must be the date in eight digits; 3062026 lacks the leading zero and is
    // refused for 03-06-2026.
    find<QLineEdit>(&w, "Text1")->setText(QDir(data.path()).filePath("3062026"));
    w.Command3_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"File Folder Is Not Of The Date Specified"});
    // Focus can be checked only when the window is active, which it may not be in a run without a
    // display.
    EXPECT_TRUE(find<QLineEdit>(&w, "Text3")->hasFocus() || !w.isActiveWindow());

    boxes.clear();
    find<QLineEdit>(&w, "Text1")->setText(folder);
    w.Command3_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"No. Of Rejected Files: 0\nNo Of Accepted Files: 1"});
    auto* grid = find<QTableWidget>(&w, "Grid1");
    // One accepted file, yet two rows: the row count is one more than the number of files, while
    // Text7 gives the number itself.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(kit::cell(grid, 0, 0), "A001");
    EXPECT_EQ(kit::cell(grid, 0, 1), "Asha");
    // The grid names the file in the program folder, under type, segment and day, and no longer in
    // the folder it was collected from.
    EXPECT_EQ(kit::cell(grid, 0, 4), QDir(home()).filePath("CONTRACT_NOTE/FO/03062026/FOCN_A001_03062026.html"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Code");
    EXPECT_EQ(find<QLineEdit>(&w, "Text7")->text(), "1");

    boxes.clear();
    // With no certificate chosen, sending stops at this message before any mail is tried.
    find<QComboBox>(&w, "Combo2")->setCurrentIndex(-1);
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Please Specify The Digital ID"});
}

TEST_F(MailWindows, MailSettingWindowCreatesItsTableRefusesAndSaves) {
    sql("DROP TABLE IF EXISTS " + t("MSGSETUP"));
    ui::Recorder boxes;
    FrmMailSetting w;
    EXPECT_EQ(w.windowTitle(), "Mail Server Setting");
    EXPECT_EQ(find<QLineEdit>(&w, "Text3")->echoMode(), QLineEdit::Password);
    // The table was dropped above, so the constructor must have created it, still without a row.
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("MSGSETUP")), QStringList{"0"});
    const char* values[] = {"smtp.b.test", "office", "pw", "25", "pop.b.test", "bounces", "pw2", "995"};
    // Text1 to Text8 stand in the order of the MsgSetup fields, which makes Text3 and Text7 the
    // passwords and Text8 the POP3 port.
    for (int i = 0; i < 8; ++i) find<QLineEdit>(&w, QString("Text%1").arg(i + 1).toLatin1().constData())->setText(values[i]);
    find<QLineEdit>(&w, "Text8")->setText("x");
    w.Command1_Click();
    // A port its column cannot hold: nothing is written.
    find<QLineEdit>(&w, "Text8")->setText("123456");
    w.Command1_Click();
    // Where saveMsgSetup alone throws a DbError for this port, the window turns it into a message
    // that names the field.
    EXPECT_EQ(rows("SELECT count(*) FROM " + t("MSGSETUP")), QStringList{"0"});
    find<QLineEdit>(&w, "Text8")->setText("995");
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Please Specify Valid POP3 Port Number",
                                          "POP3 Receiving Port holds at most 5 digits before the point",
                                          "Mail Server Setting Successfully Saved"}));
    // Clears the boxes only; the stored row is what the next window opens with.
    w.Command2_Click();
    EXPECT_TRUE(find<QLineEdit>(&w, "Text1")->text().isEmpty());
    // The stored passwords stay out of the boxes; Save with them empty keeps them, unless the
    // server has been retyped.
    boxes.clear();
    FrmMailSetting again;
    EXPECT_EQ(find<QLineEdit>(&again, "Text1")->text(), "smtp.b.test");
    EXPECT_EQ(find<QLineEdit>(&again, "Text3")->text(), "");
    EXPECT_EQ(find<QLineEdit>(&again, "Text7")->text(), "");
    again.Command1_Click();
    find<QLineEdit>(&again, "Text5")->setText("pop.evil.test");
    again.Command1_Click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Mail Server Setting Successfully Saved",
                                          "The POP3 Host or POP3 User has changed: type the POP3 Password again."}));
    // Still the first password after one save with an empty box and one refusal; the refused host
    // was not stored either.
    EXPECT_EQ(mailing::readMsgSetup().pop3Password.plain, "pw2");
    EXPECT_EQ(mailing::readMsgSetup().values.pop3Host, "pop.b.test");
}

TEST_F(MailWindows, SmtpServerTypesSmallLettersAndSaysWhatWasStored) {
    ui::Recorder boxes;
    {
        smtpserver w;
        EXPECT_EQ(w.windowTitle(), "SMTP Server Detail Edit/Entry");
        auto* cert = find<QLineEdit>(&w, "Text4");
        cert->clear();
        // Real key events, because it is typing that has to turn capitals into small letters.
        QTest::keyClicks(cert, "Sign@Broker.TEST");
        EXPECT_EQ(cert->text(), "sign@broker.test");
        w.Command1_Click();
    }
    EXPECT_EQ(boxes.texts(), QStringList{"SMTP Server Detail Successfully Updated"});
    // DISTINCT gives one line however many rows PARA has, provided they all received the new
    // address.
    EXPECT_EQ(rows("SELECT DISTINCT CERTMAILID FROM " + t("PARA")), QStringList{"sign@broker.test"});
    boxes.clear();
    ASSERT_TRUE(mailing::saveSmtpServer({"smtp.b.test", "office", "pw1", "sign@broker.test"}));
    {
        smtpserver w;
        EXPECT_EQ(find<QLineEdit>(&w, "Text1")->text(), "smtp.b.test");
        EXPECT_EQ(find<QLineEdit>(&w, "Text3")->text(), "");
        find<QLineEdit>(&w, "Text1")->setText("smtp.evil.test");
        w.Command1_Click();
    }
    EXPECT_EQ(boxes.texts(), QStringList{"The SMTP Host Name or SMTP Login ID has changed: type the SMTP Login Password again."});
    EXPECT_EQ(mailing::readSmtpServer().values.server, "smtp.b.test");
    boxes.clear();
    // Rolled back when the test ends, so PARA's row returns for the others. The window is declared
    // after it and is therefore gone before that happens.
    db::Transaction tx(db());
    sql("DELETE FROM " + t("PARA"));
    smtpserver w;
    w.Command1_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"PARA has no row: nothing was stored"});
}

TEST_F(MailWindows, BounceWindowSaysWhenNoSettingsAreStored) {
    mailing::ensureSettingsTable();
    sql("DELETE FROM " + t("MSGSETUP"));
    ui::Recorder boxes;
    FrmBouncmail w;
    EXPECT_EQ(w.windowTitle(), "Check Bounce Mails");
    // Both messages come from the constructor; no button has been pressed.
    EXPECT_EQ(boxes.texts(), (QStringList{"POP3 Setting Not Completed", "POP3 Setting Not Configured"}));
    EXPECT_EQ(w.segmentCode(), "FO");
    EXPECT_EQ(find<QComboBox>(&w, "Combo1")->currentText(), "NFO");
    auto* grid = find<QTableWidget>(&w, "Grid1");
    EXPECT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Bounce Type");
    // Building the window must also leave bounce_mail with its segment column. The owner is
    // lowered because PostgreSQL keeps unquoted names in small letters.
    EXPECT_EQ(rows("SELECT count(*) FROM information_schema.columns WHERE table_schema = lower(?) AND table_name = 'bounce_mail' "
                   "AND column_name = 'segment'", {owner()}),
              QStringList{"1"});
}

TEST_F(MailWindows, LogWindowsRefuseEmptyDatesAndFilterAsChosen) {
    ui::Recorder boxes;
    frmcontlog log;
    // Lets View() run its query and return its result without opening a report window.
    log.showViewer = false;
    EXPECT_EQ(log.windowTitle(), "Digital Mail Sending Log Report");
    EXPECT_EQ(log.filter().segment, "FO");
    EXPECT_EQ(log.filter().docType, "CONTRACT_NOTE");
    find<QLineEdit>(&log, "Text1")->clear();
    EXPECT_FALSE(log.View());
    EXPECT_EQ(boxes.texts(), QStringList{"Please Specify The Date"});
    find<QLineEdit>(&log, "Text1")->setText("01-06-2026");
    find<QRadioButton>(&log, "Option4")->click();
    EXPECT_EQ(log.filter().segment, "BSEFO");
    EXPECT_TRUE(log.View());
    EXPECT_FALSE(find<QWidget>(&log, "Option1")->isVisibleTo(&log));

    FrmBounceLog bounce;
    bounce.showViewer = false;
    EXPECT_EQ(bounce.windowTitle(), "Bounce Mail Log");
    EXPECT_EQ(bounce.filter().segment, "") << "empty until an exchange is picked";
    EXPECT_EQ(bounce.filter().docType, "");
    auto* exchange = find<QComboBox>(&bounce, "Combo1");
    // Added by hand so that the test does not depend on which exchanges the list offers.
    exchange->addItem("BFO");
    exchange->setCurrentText("BFO");
    // Qt sends activated only for a choice made by the user, not for setCurrentText, so the test
    // sends it itself. The filter then turns BFO into BSEFO.
    emit exchange->activated(exchange->currentIndex());
    EXPECT_EQ(bounce.filter().segment, "BSEFO");
    // Typed text is enough here: without an activated signal, ALL sets allSegments, which the
    // bounce statement needs when no segment is given.
    exchange->setEditText("ALL");
    EXPECT_TRUE(bounce.filter().allSegments);
    EXPECT_TRUE(bounce.View());
}

}  // namespace
