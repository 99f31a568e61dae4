// The user's rights in the client window: scheme x SECTYPE x administrator, failing closed.

#include "clients_fixture.h"
#include "security/rights/client_rights.h"

namespace clientstest {
namespace {

class ClientRightsTest : public ClientsSuite {
protected:
    void TearDown() override { clients::setCapitalMarketEdition(false); }
};

TEST_F(ClientRightsTest, Matrix) {
    struct Case {
        const char* scheme;  // FoNewSecurity
        const char* sectype; // nullptr: no row
        bool admin;
        // Save and Delete at the load; view, add, change, delete per client.
        bool save, del, view, add, change, remove;
    } cases[] = {
        {"Y", "01111", false, true, true, true, true, true, true},
        {"Y", "01101", false, true, true, true, true, false, true},   // adds but may not change
        {"Y", "01001", false, false, true, true, false, false, true}, // neither adds nor changes
        {"Y", "00110", false, true, false, false, true, true, false},
        {"Y", nullptr, false, false, false, false, false, false, false},
        // Only "1" grants: odd characters are no right.
        {"Y", "0N112", false, true, false, false, true, true, false},
        {"Y", "0XYZ ", false, false, false, false, false, false, false},
        {"N", "X10", false, false, false, true, false, false, false},
        {"Y", nullptr, true, true, true, true, true, true, true},
        {"Y", "01001", true, false, true, true, false, false, true},  // the row binds the administrator too
        {"X", "01001", false, false, true, true, true, false, true},  // no per-client tests
        {"N", "110", false, true, true, true, true, true, true},
        {"N", "010", false, false, false, true, false, false, false},
        {"N", "010", true, true, true, true, true, true, true},  // never for the administrator
        // A full lock that is not open grants nothing, to the administrator neither.
        {"Y", "11111", false, false, false, false, false, false, false},
        {"Y", "11111", true, false, false, false, false, false, false},
        {"X", "X1111", false, false, false, false, false, false, false},
        {"N", "111", false, false, false, false, false, false, false},
        {"N", "001", true, false, false, false, false, false, false},
        {"N", "11", true, false, false, false, false, false, false},
        {"N", nullptr, false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.scheme, c.sectype ? c.sectype : "none").arg(c.admin).toStdString());
        clerk(c.scheme, c.admin, {{"Client Master", c.sectype}});
        const clients::ClientRights r = clients::loadClientRights();
        EXPECT_EQ(r.saveAtLoad(), c.save);
        EXPECT_EQ(r.deleteAtLoad(), c.del);
        EXPECT_EQ(r.mayView(), c.view);
        EXPECT_EQ(r.mayAdd(), c.add);
        EXPECT_EQ(r.mayChange(), c.change);
        EXPECT_EQ(r.mayDelete(), c.remove);
    }
}

TEST_F(ClientRightsTest, RightsUserAndBrokerageMenus) {
    common::Session& s = common::session();
    s.LoginUserId = "clerk";
    s.LoginRecordId = "01";
    s.GroupSecurity = "boss";
    rights("FOMNUFILENEW", "BOSS", "Client Master", "01111");
    rights("FOMNUFILENEW", "BOSS", "Brokerage Structure", "11111");
    rights("FOMNUFILENEW", "CLERK", "Client Master", "00000");
    clients::ClientRights r = clients::loadClientRights();
    EXPECT_EQ(r.rightsString, "01111");
    EXPECT_TRUE(r.brokerageLocked);
    // The capital-market edition reads its own tables, for the login user.
    clients::setCapitalMarketEdition(true);
    rights("CAPMNUFILENEW", "CLERK", "Client Profile", "01100");
    r = clients::loadClientRights();
    EXPECT_EQ(r.rightsString, "01100");
    EXPECT_TRUE(r.brokerageLocked);  // no "Brokerage Master" row: closed
    rights("CAPMNUFILENEW", "CLERK", "Brokerage Master", "X0000");
    EXPECT_TRUE(clients::loadClientRights().brokerageLocked);  // only "0" opens
    sql("DELETE FROM " + t("CAPMNUFILENEW"));
}

}  // namespace
}  // namespace clientstest
