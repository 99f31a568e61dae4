#pragma once
// The trade import's files on a company with the settlements, rollover and reverse settlement
// masters of 16-12-2026: the fixture files copied into a folder of the test, which is also the
// program folder (imp.sql, imp.log).

#include <QFile>
#include <QTemporaryDir>

#include "common/window/openers.h"
#include "import_fixture.h"
#include "trades/brokerage/lot_sizes.h"
#include "trades/import/alt_trade_import.h"
#include "trades/import/bse_trade_import.h"
#include "trades/import/trade_import.h"
#include "trades/import/validation.h"

namespace importtest {

inline QString fixture(const QString& name) { return QStringLiteral(TRADE_FIXTURES "/") + name; }

class TradeFileSuite : public ImportSuite {
protected:
    static void SetUpTestSuite() {
        ImportSuite::SetUpTestSuite();
        folder_ = new QTemporaryDir;
        qputenv("VELMORA_HOME", folder_->path().toLocal8Bit());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
        ImportSuite::TearDownTestSuite();
    }
    void SetUp() override {
        ImportSuite::SetUp();
        for (const char* table : {"SETTFILE", "SERIES", "REV_SETTNO", "DAYTASK", "FOPARTYCONT"}) sql("DELETE FROM " + t(table));
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('SL001', DATE '2026-12-14', DATE '2026-12-18'), "
            "('SQ001', DATE '2026-12-14', DATE '2026-12-18'), ('SR2001', DATE '2026-12-30', DATE '2026-12-30'), "
            "('SR2002', DATE '2027-01-27', DATE '2027-01-27')");
        sql("INSERT INTO " + t("SERIES") + " (SERIES, EXP) VALUES ('R1', DATE '2027-01-27')");
        sql("INSERT INTO " + t("REV_SETTNO") + " (TYPE, EXPDATE, NSESETTNO) VALUES ('1', DATE '2026-12-30', 'SLR2001'), "
            "('01', DATE '2027-01-27', 'SLR2002')");
        for (const char* p : {"BRK", "PRO1"}) party(QString::fromLatin1(p));
        party(QStringLiteral("CL1"), {}, QStringLiteral("C1"));
        party(QStringLiteral("CL2"), {}, QStringLiteral("C2"));
    }

    void TearDown() override {
        // The program's openers are not this binary's: later tests find none that answers.
        kit::registerOpener(trades::kLotSizeEntry, [](QWidget*, const QVariantMap&) { return QVariant(); });
        ImportSuite::TearDown();
    }

    // The lot-size entry that a run opens answers through its routine: every contract it lists
    // gets `lot`, and the run goes on.
    static void lotSizesEntered(const QString& lot = QStringLiteral("1")) {
        kit::registerOpener(trades::kLotSizeEntry, [lot](QWidget*, const QVariantMap& in) {
            const QString exchange = in.value(QStringLiteral("exchange")).toString();
            QList<brokerage::LotSizeRow> listed = brokerage::contractsWithoutLotSize(exchange, in.value(QStringLiteral("tradeDate")).toDate());
            for (brokerage::LotSizeRow& r : listed) r.lotSize = lot;
            brokerage::saveLotSizes(exchange, listed);
            return QVariant(true);
        });
    }

    // The first lines of a fixture file, in the test's folder under `name`.
    static QString firstLines(const QString& fixtureName, int count, const QString& name) {
        QFile in(fixture(fixtureName));
        in.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromLatin1(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, count);
        const QString path = folder_->filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1());
        return path;
    }

    // A fixture file, or its text changed, in the test's folder.
    static QString file(const QString& name, const std::function<QString(QString)>& change = {}) {
        QFile in(fixture(name));
        in.open(QIODevice::ReadOnly);
        QString text = QString::fromLatin1(in.readAll());
        if (change) text = change(text);
        const QString path = folder_->filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(text.toLatin1());
        return path;
    }

    static trades::TradeImportFields fields(const QString& path, trades::TradeFileType type = trades::TradeFileType::FtpFile, bool speedy = true) {
        trades::TradeImportFields f;
        f.tradeDate = QStringLiteral("16-12-2026");
        f.exchange = QStringLiteral("SLB");
        f.normalSettNo = QStringLiteral("SL001");
        f.auctionSettNo = QStringLiteral("SQ001");
        f.fileType = type;
        f.speedy = speedy;
        f.fileName = path;
        f.proAccount = QStringLiteral("PRO1");
        f.brokerCode = QStringLiteral("BRK");
        f.memberId = QStringLiteral("12345");
        return f;
    }
    // The BSE SLB settlements of the day: "LA" and "LB" of its period, "LR" on the expiry.
    static void bseSettlements() {
        sql("INSERT INTO " + t("SETTFILE") + " (SETTNO, PERIODFROM, PERIODTO) VALUES ('LA0001', DATE '2026-12-14', DATE '2026-12-18'), "
            "('LB0001', DATE '2026-12-14', DATE '2026-12-18'), ('LR0001', DATE '2026-12-30', DATE '2026-12-30')");
    }
    static trades::BseImportFields bseFields(const QString& path) {
        trades::BseImportFields f;
        f.tradeDate = QStringLiteral("16-12-2026");
        f.exchange = QStringLiteral("BSLB");
        f.fileName = path;
        f.brokerCode = QStringLiteral("BRK");
        f.memberId = QStringLiteral("12345");
        f.proAccount = QStringLiteral("PRO1");
        return f;
    }
    // The fields of the windows of the other NFO trade files' readers, the brokerage not asked for.
    static trades::AltImportFields altFields(const QString& reader, const QString& path) {
        trades::AltImportFields f;
        f.reader = reader;
        f.tradeDate = QStringLiteral("16-12-2026");
        f.exchange = QStringLiteral("NFO");
        f.fileName = path;
        f.proAccount = QStringLiteral("PRO1");
        f.brokerCode = QStringLiteral("BRK");
        f.memberId = QStringLiteral("12345");
        f.brokerage = false;
        return f;
    }
    static trades::TradeImportResult run(const trades::TradeImportFields& f) {
        trades::ImportContext c = trades::ImportContext::fromSession();
        return trades::runTradeImport(c, f);
    }
    static int rows(const QString& table) {
        return db::tableExists(db(), owner(), table) ? value("SELECT count(*) FROM " + t(table)).toInt() : 0;
    }

    static inline QTemporaryDir* folder_ = nullptr;
};

}  // namespace importtest
