#include <gtest/gtest.h>

#include <QDate>
#include <stdexcept>

#include "common/output/client_runs.h"

namespace {

TEST(ClientRunPaths, DatedFoldersAndProgramFiles) {
    const struct {
        const char* client;
        const char* date;
        bool clientwise;
        const char* path;
    } cases[] = {
        {"A001", "05-04-2021", false, "/exp/05042021/05042021_A001.PDF"},
        {"A001", "05-04-2021", true, "/exp/05042021/A001/05042021_A001.PDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::datedFolderPath("/exp", c.client, c.date, c.clientwise), QLatin1String(c.path));
    // A code or date that would leave the folder tree, or is none, writes nothing.
    EXPECT_THROW(common::datedFolderPath("/exp", "../A001", "05-04-2021", true), std::invalid_argument);
    EXPECT_THROW(common::datedFolderPath("/exp", "A001", "31-02-2021", false), std::invalid_argument);
    EXPECT_TRUE(common::programFilePath("DailyBill_A001", common::FileKind::Text).endsWith("/DailyBill_A001.txt"));
    EXPECT_TRUE(common::programFilePath({}, common::FileKind::Pdf).endsWith("/report.pdf"));
}

TEST(ClientRunSplit, RowsPerClientAndPerClientAndDay) {
    report::Data d{{"PAR_CODE", "BDATE", "N"},
                   {{"B", QDate(2021, 4, 6), 1}, {"A", QDate(2021, 4, 5), 2}, {"B", QDate(2021, 4, 5), 3},
                    {"B", QDate(2021, 4, 6), 4}}};
    QStringList seen;
    for (const common::ClientPart& p : common::splitByClient(d, "PAR_CODE"))
        seen << p.client + ":" + QString::number(p.rows.rows.size());
    EXPECT_EQ(seen, (QStringList{"B:3", "A:1"}));
    seen.clear();
    for (const common::ClientPart& p : common::splitByClient(d, "PAR_CODE", "BDATE"))
        seen << p.client + "@" + p.date + ":" + QString::number(p.rows.rows.size());
    EXPECT_EQ(seen, (QStringList{"A@05-04-2021:1", "B@05-04-2021:1", "B@06-04-2021:2"}));
    EXPECT_THROW(common::splitByClient(d, "CLIENT"), report::ReportError);
}

TEST(ClientRunReport, SuccessOnlyWhenEveryMailWent) {
    common::MailRunResult r;
    r.clients = 2;
    r.sent = 2;
    EXPECT_EQ(common::mailRunReport(r, "Done"), "Done");
    r.sent = 0;
    r.withoutAddress = 2;
    EXPECT_NE(common::mailRunReport(r, "Done"), "Done") << "nobody to mail";
    r.sent = 1;
    r.withoutAddress = 0;
    r.cancelled = true;
    EXPECT_NE(common::mailRunReport(r, "Done"), "Done") << "cancelled";
}

// Cancel between clients: the clients after it get no file.
struct StopAfter : common::RunProgress {
    int left;
    QStringList told;
    explicit StopAfter(int n) : left(n) {}
    bool next(const QString& client, int, int) override {
        told << client;
        return left-- > 0;
    }
};

TEST(ClientRunCancel, StopsBetweenClients) {
    report::Data d{{"PAR_CODE"}, {{"A"}, {"B"}, {"C"}}};
    StopAfter stop(2);
    const QStringList written = common::runClientFiles(
        common::splitByClient(d, "PAR_CODE"), [](const common::ClientPart& p) { return p.client; }, &stop);
    EXPECT_EQ(written, (QStringList{"A", "B"}));
    EXPECT_EQ(stop.told, (QStringList{"A", "B", "C"}));
}

}  // namespace
