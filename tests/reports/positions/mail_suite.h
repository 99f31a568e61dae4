#pragma once
// Per-client mail runs: a mail server of the test's own that the company's mail settings point
// to, and the clients A to D: A and D with an address, B with one the server refuses, C without.

#include <QTemporaryDir>

#include "reports/queries/queries_fixture.h"
#include "support/local_smtp.h"

namespace positiontest {

class MailSuite : public querytest::QuerySuite {
protected:
    void startMail() {
        QString error;
        ASSERT_TRUE(smtp_.start(mailDir_.path(), &error)) << error.toStdString();
        sql("UPDATE " + t("PARA") + " SET SMTPSERVER = ?, SMTPUSERID = NULL, SMTPASSWORD = NULL, EMAIL = 'bo@broker.test'",
            {smtp_.address()});
        for (const char* code : {"A", "B", "C", "D"}) client(code);
        sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = lower(PAR_CODE) || '@client.test' WHERE PAR_CODE IN ('A', 'D')");
        sql("UPDATE " + t("PARTYMST") + " SET EMAILNO = 'refuse@client.test' WHERE PAR_CODE = 'B'");
    }

    QTemporaryDir mailDir_;
    testsupport::LocalSmtp smtp_;
};

}  // namespace positiontest
