#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/output/client_runs.h"
#include "platform/files/text_files.h"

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

// The clients C000 to C(n-1), each one row.
QList<common::ClientPart> clients(int n) {
    report::Data d{{"PAR_CODE"}, {}};
    for (int i = 0; i < n; ++i) d.rows.append({QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))});
    return common::splitByClient(d, "PAR_CODE");
}

// Files of the folder (temporaries included), sorted.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// The text of the file error a run stopped with ("" when it ran to its end).
std::string failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const files::FileError& e) {
        return e.what();
    }
    return {};
}

// A client whose file cannot be written stops the run there: the files of the clients before it
// are in place, its own and those after it never appear, and no temporary file is left.
TEST(ClientRunFailure, AClientThatFailsStopsTheRunThere) {
    QTemporaryDir dir;
    StopAfter told(1000);
    const auto write = [&](const common::ClientPart& p) {
        if (p.client == "C003") throw files::FileError("cannot write C003.txt: the layout statement failed");
        const QString path = dir.filePath(p.client + ".txt");
        files::writeAnsiText(path, p.client);
        return path;
    };
    EXPECT_EQ(failureOf([&] { common::runClientFiles(clients(10), write, &told); }),
              "cannot write C003.txt: the layout statement failed");
    EXPECT_EQ(told.told.size(), 4);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"C000.txt", "C001.txt", "C002.txt"}));
}

// Clients' files are put in place a batch at a time behind the run. A batch that cannot be put in
// place (its folder was moved away meanwhile) stops the run at the next file, not when the next
// batch is full; the message names the first file not put in place, and no file after it appears.
struct MoveFolder : common::RunProgress {
    QString from, to;
    int at;
    int after = 0;  // clients started after the move
    bool next(const QString&, int done, int) override {
        if (done == at) {
            EXPECT_TRUE(QDir().rename(from, to));
        }
        if (done >= at) {
            ++after;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // time for the batch behind the run
        }
        return true;
    }
};

TEST(ClientRunFailure, ABatchThatCannotBePutInPlaceStopsTheRunAtOnce) {
    QTemporaryDir dir;
    const QString first = dir.filePath("day1"), later = dir.filePath("day2");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(later));
    // The first batch's files but its last go to day1, which moves away before the batch goes.
    MoveFolder progress;
    progress.from = first;
    progress.to = dir.filePath("moved");
    progress.at = 255;
    const auto write = [&](const common::ClientPart& p) {
        const int i = p.client.mid(1).toInt();
        const QString path = QDir(i < 255 ? first : later).filePath(p.client + ".txt");
        files::writeAnsiText(path, p.client);
        return path;
    };
    const std::string text = failureOf([&] { common::runClientFiles(clients(600), write, &progress); });
    EXPECT_NE(text.find("day1/C000.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("before it are in place, it and those after it are not"), std::string::npos) << text;
    EXPECT_LT(progress.after, 200) << "the run went on to fill the next batch";
    EXPECT_EQ(filesIn(later), QStringList());
}

}  // namespace
