// Who may read the files handed to outside systems: the group of their folder as well as their
// owner, whatever the umask, put in place over whatever stood at their name (a link is replaced,
// never written through); a client's document beside them stays its owner's alone.
#include "outside_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "exports/outside/deposit_file.h"
#include "exports/outside/financial_files.h"
#include "exports/outside/ft_position_file.h"
#include "exports/outside/span_file.h"
#include "exports/outside/tessal_files.h"
#include "notes/html/html_writer.h"
#include "platform/files/text_files.h"
#include "posting/files/position_files.h"

namespace {

using namespace outsidetest;
using namespace outside;

const QDate kDay(2026, 12, 16);

// The file's mode in octal ("640"); "link" for a symbolic link, "none" when it is missing.
std::string modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "none";
    if (S_ISLNK(st.st_mode)) return "link";
    return QByteArray::number(st.st_mode & 07777, 8).toStdString();
}

class FileModes : public OutsideSuite {};

TEST_F(FileModes, FilesForOutsideSystemsAreReadByTheirFoldersGroupAndClientDocumentsStayPrivate) {
    clear({"PARTYTRN", "SLBTRNMAST", "POSITION", "CAPPCR", "FOTRNMAST"});
    sql("INSERT INTO " + t("PARTYTRN") + " (PARTY_CD, WDATE, BILLNO, DEBIT) VALUES ('A001', ?, 'J/1', 10)", {kDay});
    const posting::FileContext ctx{db(), owner(), {}};
    const struct {
        const char* kind;
        QString name;  // in the program folder
        std::function<void(const QString& path)> run;
        std::string mode;
    } kinds[] = {
        {"journal", "journal.txt", [](const QString& p) { writeJournalFile(db(), owner(), kDay, kDay, p); }, "640"},
        {"balances", "Fin.txt", [](const QString& p) { writeBalanceFile(db(), owner(), kDay, p.chopped(4)); }, "640"},
        {"deposit file", "dep.txt", [](const QString& p) { writeDepositFile(db(), owner(), DepositRequest{kDay, kDay.addDays(-1)}, p.chopped(4)); },
         "640"},
        {"SPAN positions", "TM01_16122026.pos", [](const QString& p) { writeSpanFile(db(), owner(), kDay, false, p); }, "640"},
        {"FT upload", "Position_16-12-2026",
         [](const QString& p) { writeFtExport(db(), owner(), FtRequest{kDay, kDay.addDays(-1), false, FtSource::Positions}, p); }, "640"},
        {"Tessal positions", "nse.txt", [](const QString& p) { writePositionFile(db(), owner(), PositionFileRequest{kDay, kDay}, p); }, "640"},
        {"Tessal holdings", "hold.txt", [](const QString& p) { writeHoldingFile(db(), owner(), false, p); }, "640"},
        {"PS03 made from trades", "PS03_16-12-2026.csv", [&](const QString&) { posting::writePs03FromTrades(ctx, kDay, "NFO"); }, "640"},
        {"FT file of the position import", "FT_PS03_16-12-2026.CSV",
         [&](const QString&) { posting::writeFtPositionFile(ctx, kDay, "NFO", false); }, "640"},
        {"a client's contract note", "FOCN_A001_16122026.html", [](const QString& p) { notes::HtmlWriter().line("<HTML>").save(p); }, "600"},
    };
    // A umask that would take the group's read away, and at each name a link to a file elsewhere.
    const mode_t mask = ::umask(077);
    QTemporaryDir elsewhere;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString path = file(k.name), victim = QDir(elsewhere.path()).filePath(k.name);
        ASSERT_TRUE(QFile(victim).open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(victim, path));
        k.run(path);
        EXPECT_EQ(modeOf(path), k.mode);
        EXPECT_EQ(QFileInfo(victim).size(), 0);
    }
    ::umask(mask);
}

}  // namespace
