#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <QDateTime>
#include <csignal>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/files/text_files.h"

namespace {

TEST(AnsiText, Windows1252RoundTripAboveAscii) {
    const QString text = QString::fromUtf8("Rs 5€ – “Café” ß ÿ ©");
    const QByteArray bytes = files::toWindows1252(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x80);  // euro sign
    EXPECT_EQ(files::fromWindows1252(bytes), text);
    EXPECT_EQ(files::toWindows1252(QString::fromUtf8("₹")), QByteArray("?"));
}

TEST(AnsiText, FilesAreWrittenWithCrLfAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dblist.dbl");
    files::writeAnsiLines(path, {QString::fromUtf8("Société|svc|OWN"), "B|svc2|OWN2"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains("\xE9t\xE9|svc|OWN\r\nB|"));
    EXPECT_EQ(files::readAnsiLines(path), QStringList({QString::fromUtf8("Société|svc|OWN"), "B|svc2|OWN2"}));
    files::writeAnsiLines(path, {"C|s|O"}, true);
    EXPECT_EQ(files::readAnsiLines(path).size(), 3);
    EXPECT_THROW(files::readAnsiText(dir.filePath("missing.txt")), files::FileError);
}

// Lines end at a line feed with or without a carriage return before it; a carriage return alone
// stays in its line, and only an empty last line is dropped.
TEST(AnsiText, LinesAreCutAtEachLineFeed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"a\r\r\n\r\n\nb\r", {"a\r", "", "", "b\r"}},
        {"\n\n", {"", ""}},
        {"x\x80\x9F\xE9\r\n", {QString::fromUtf16(u"x\u20AC\u0178\u00E9")}},
    };
    for (const auto& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(files::readAnsiLines(path), c.lines) << c.bytes.toStdString();
    }
}

// A file replaces its target whole at commit, or not at all, with or without the flush deferred.
TEST(AtomicFile, ReplacesOnlyAtCommitAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("note.html");
    files::writeAnsiText(path, "old");
    for (const bool deferred : {false, true}) {
        std::optional<files::DeferredFlush> scope;
        if (deferred) scope.emplace();
        {
            files::AtomicFile f(path);
            f.write("half");
        }  // never committed
        EXPECT_EQ(files::readAnsiText(path), "old") << deferred;
        files::writeAnsiText(path, deferred ? "deferred" : "flushed");
        EXPECT_EQ(files::readAnsiText(path), deferred ? "deferred" : "flushed");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"note.html"}) << deferred;
        files::writeAnsiText(path, "old");
    }
    EXPECT_THROW(files::writeAnsiText(dir.filePath("no/such/folder.txt"), "x"), files::FileError);
}

// The file's mode in octal ("600"), "none" when it is missing.
std::string modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "none";
    return QByteArray::number(st.st_mode & 07777, 8).toStdString();
}

// The files hold client data: owner-only whatever the umask, however they are made, with or
// without the flush deferred, and over a wider file of the name; a shared one gets the usual mode.
TEST(AtomicFile, FilesAreOwnerOnlyUnlessShared) {
    QTemporaryDir dir;
    const auto lineFile = [](const QString& p, files::AtomicFile::Access access) {
        files::LineFile f(p, files::LineFile::Encoding::Ansi, access);
        f.line("x");
        f.commit();
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> write;
        const char* mode;
    } cases[] = {
        {"text.txt", [](const QString& p) { files::writeAnsiText(p, "x"); }, "600"},
        {"lines.txt", [](const QString& p) { files::writeAnsiLines(p, {"x"}); }, "600"},
        {"log.txt", [](const QString& p) { files::writeAnsiText(p, "x", true); }, "600"},  // made by an append
        {"note.html", [](const QString& p) { files::AtomicFile f(p); f.write("x"); f.commit(); }, "600"},
        {"export.txt", [&](const QString& p) { lineFile(p, files::AtomicFile::Access::Private); }, "600"},
        {"mtm.txt", [&](const QString& p) { lineFile(p, files::AtomicFile::Access::Shared); }, "644"},
    };
    const mode_t mask = ::umask(022);
    for (const bool deferred : {false, true}) {
        std::optional<files::DeferredFlush> scope;
        if (deferred) scope.emplace();
        for (const auto& c : cases) {
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            QFile::remove(path);
            c.write(path);
        }
        scope.reset();
        for (const auto& c : cases) EXPECT_EQ(modeOf(dir.filePath(QString::fromLatin1(c.name))), c.mode) << c.name << " " << deferred;
    }
    const QString wide = dir.filePath("wide.txt");
    QFile f(wide);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(modeOf(wide), "644");
    files::writeAnsiText(wide, "x");
    EXPECT_EQ(modeOf(wide), "600");
    ::umask(mask);
}

// Appending never writes through a link: a log whose name is a link to another file is refused.
TEST(AnsiText, AnAppendNeverFollowsALink) {
    QTemporaryDir dir;
    const QString other = dir.filePath("other.txt"), log = dir.filePath("focont.log");
    files::writeAnsiText(other, "keep");
    ASSERT_TRUE(QFile::link(other, log));
    EXPECT_THROW(files::writeAnsiText(log, "C1\r\n", true), files::FileError);
    EXPECT_EQ(files::readAnsiText(other), "keep");
}

// Under a deferred flush a committed file appears under its name only once the scope has put it
// on disk: in batches, when the scope ends, or when the run reads or appends to it.
TEST(AtomicFile, DeferredFilesAppearOnlyAfterTheirFlush) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FOCN_C1_05032014.html");
    const QString log = dir.filePath("focont.log");
    {
        const files::DeferredFlush scope;
        files::writeAnsiText(path, "note");
        EXPECT_FALSE(QFileInfo::exists(path));
        files::writeAnsiText(log, QString());
        files::writeAnsiText(log, "C9\r\n", true);  // appended to the emptied log, not overwritten by it
        std::vector<QString> many;
        for (int i = 0; i < 600; ++i) {
            many.push_back(dir.filePath(QStringLiteral("n%1.html").arg(i)));
            files::writeAnsiText(many.back(), "x");
        }
        EXPECT_TRUE(QFileInfo::exists(many.front()));  // a full batch is in place once the next one is full
        EXPECT_FALSE(QFileInfo::exists(many.back()));
    }
    for (int i = 0; i < 600; ++i) EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("n%1.html").arg(i)))) << i;
    EXPECT_EQ(files::readAnsiText(path), "note");
    EXPECT_EQ(files::readAnsiText(log), "C9\r\n");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files).isEmpty());
}

// A batch that cannot be put in place fails the run, and no file written after it appears under
// its name: neither the rest of its batch nor the batch being written when the failure is met.
TEST(AtomicFile, ADeferredBatchThatCannotBePutInPlaceFailsTheRunAndNothingAfterItAppears) {
    QTemporaryDir dir;
    bool thrown = false;
    try {
        const files::DeferredFlush scope;
        files::writeAnsiText(dir.filePath("n0.html"), "x");
        ASSERT_TRUE(QDir(dir.path()).mkdir("n0.html"));  // its rename meets a folder
        for (int i = 1; i < 600; ++i) files::writeAnsiText(dir.filePath(QStringLiteral("n%1.html").arg(i)), "x");
    } catch (const files::FileError& e) {
        thrown = true;
        EXPECT_NE(std::string(e.what()).find("n0.html"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

// A run killed while it writes leaves a temporary file, never a half note under the note's name;
// the next run sweeps its own idle ones and leaves others' and fresh ones alone.
TEST(AtomicFile, AKilledWriterLeavesATemporaryThatTheSweepRemoves) {
    QTemporaryDir dir;
    const QString note = dir.filePath("FOCN_C1_05032014.html");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::AtomicFile f(note);
        f.write("<HTML>half");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(QFileInfo::exists(note));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(files::isTemporaryName(left.first(), "FOCN_C1_05032014.html")) << left.first().toStdString();
    EXPECT_FALSE(files::isTemporaryName("FOCN_C1_05032014.html"));

    files::writeAnsiText(dir.filePath("fresh.html.0badf00d.tmp"), "x");   // another run's, being written
    files::writeAnsiText(dir.filePath("other.txt.0badf00d.tmp"), "x");    // not a note
    const auto age = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    };
    age(left.first());
    age("other.txt.0badf00d.tmp");
    const auto notes = [](const QString& target) { return target.endsWith(".html"); };
    EXPECT_EQ(files::sweepTemporaries(dir.path(), notes), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"fresh.html.0badf00d.tmp", "other.txt.0badf00d.tmp"}));
}

TEST(LineFiles, EncodingsAndTheTargetReplacedOnlyAtCommit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    {
        files::LineFile f(path, files::LineFile::Encoding::Utf16);
        f.line(QString::fromUtf8("A€"));
        f.commit();
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("\xFF\xFE" "A\0\xAC\x20\r\0\n\0", 10));
    in.close();
    {
        // Stopped before commit: the old file stays, no temporary file is left beside it.
        files::LineFile f(path, files::LineFile::Encoding::Ansi);
        f.line(QString::fromUtf8("A€"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.size(), 10);
    in.close();
    {
        files::LineFile f(path, files::LineFile::Encoding::Ansi);
        f.line(QString::fromUtf8("A€"));
        f.line(QString());
        f.commit();
    }
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("A\x80\r\n\r\n"));
    EXPECT_THROW(files::LineFile(dir.filePath("missing/out.txt"), files::LineFile::Encoding::Ansi), files::FileError);
}

TEST(ProgramFolder, EnvironmentOverridesTheExecutablesFolder) {
    qputenv("VELMORA_HOME", "/tmp/velmora-home");
    EXPECT_EQ(files::programFile("db.ini"), "/tmp/velmora-home/db.ini");
    qunsetenv("VELMORA_HOME");
    EXPECT_FALSE(files::programFolder().isEmpty());
}

}  // namespace
