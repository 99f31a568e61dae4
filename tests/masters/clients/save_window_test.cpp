// The client window's Save and Delete: the messages, the brokerage structure after the commit,
// the entries kept after a refusal, the reset after a save or deletion.

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "clients_fixture.h"
#include "common/window/keys.h"
#include "common/window/openers.h"
#include "masters/clients/CLNTMST.h"
#include "platform/ui/messages.h"

namespace clientstest {
namespace {

class ClientSaveWindow : public ClientsSuite {
protected:
    void SetUp() override {
        ClientsSuite::SetUp();
        kit::installKeyboard();
        for (const char* table : {"PARTYMST_LOG", "PARTYMANDATORY", "CLIENT_LIST", "SUBCLIENT", "BANKDETAILS"}) sql("DELETE FROM " + t(table));
        sql("INSERT INTO " + t("BRANCHMST") + " (CODE, NAME, BRACOPENCHARGEYN) VALUES ('HO', 'HEAD OFFICE', 'N')");
        station("N");
        rights("FOMNUFILENEW", "ADMIN", "Client Master", "01111");
    }
    static void set(CLNTMST& w, const char* name, const QString& value) {
        if (auto* e = w.findChild<QLineEdit*>(name)) e->setText(value);
        else if (auto* c = w.findChild<QComboBox*>(name)) c->setCurrentText(value);
    }
    static void enter(CLNTMST& w, const QString& code) {
        set(w, "clntcode", code);
        w.clntcode_LostFocus();
    }
    static void fill(CLNTMST& w) {
        set(w, "CLNTNAME", "ASHA RAO");
        set(w, "itaxno", "ABCDE1234F");
        set(w, "phnos", "022-2345");
        set(w, "dpcode", "IN300001");
        set(w, "dpaccountno", "10000001");
        set(w, "branchIND", "HO");
    }
};

TEST_F(ClientSaveWindow, SaveOpensTheBrokerageAfterTheCommitAndDeleteRemoves) {
    // The brokerage structure sees the client committed (from another connection).
    static QString opened;
    static int seen = -1;
    kit::registerOpener("brokslab", [](QWidget*, const QVariantMap& in) {
        opened = in.value("Text1").toString();
        QSqlDatabase other = secondConnection("brokslab-check");
        seen = db::scalar(other, "SELECT count(*) FROM " + t("PARTYMST") + " WHERE PAR_CODE = ?", {opened}).toInt();
        db::closeConnection("brokslab-check");
        return QVariant();
    });
    ui::Recorder rec;
    CLNTMST w;
    // A refusal keeps the entries and writes nothing.
    enter(w, "NEW1");
    fill(w);
    set(w, "CLNTNAME", "");
    w.Command9_Click();
    EXPECT_EQ(rec.texts().join("|"), "Client Name is Mandatory!");
    EXPECT_EQ(w.findChild<QLineEdit*>("clntcode")->text(), "NEW1");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST")).toInt(), 0);

    rec.clear();
    set(w, "CLNTNAME", "ASHA RAO");
    w.Command9_Click();
    EXPECT_EQ(rec.texts().join("|"), "Client A/C Successfully Added/Updated");
    EXPECT_EQ(opened, "NEW1");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(w.findChild<QLineEdit*>("clntcode")->text(), "");

    // Delete stands on the client shown.
    EXPECT_FALSE(w.findChild<QToolButton*>("Command11")->isEnabled());
    enter(w, "NEW1");
    ASSERT_TRUE(w.findChild<QToolButton*>("Command11")->isEnabled());
    rec.clear();
    rec.answer(QMessageBox::Yes);
    w.findChild<QToolButton*>("Command11")->click();
    EXPECT_EQ(rec.texts().join("|"), "Are You Sure To Delete Client A/c|Client A/c Successfully Deleted");
    EXPECT_EQ(value("SELECT count(*) FROM " + t("PARTYMST")).toInt(), 0);
    EXPECT_EQ(w.findChild<QLineEdit*>("clntcode")->text(), "");
}

}  // namespace
}  // namespace clientstest
