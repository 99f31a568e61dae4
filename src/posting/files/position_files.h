#pragma once
// The position files of the exchanges (PS03 and PS04 in the NSE, BSE, MCX and commodity layouts)
// into POSITION or POSITION_PS04, one date and exchange at a time; the PS03 file made from the
// derivatives trades and the position file for an outside position system.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "posting/files/file_frame.h"

namespace posting {

// The readers, chosen by the exchange code exactly as the window's exchange box holds it.
enum class PositionLayout { Ps03, Bse, Mfo, Bcom, Ncom };
PositionLayout positionLayout(const QString& exchange);
// The exchange codes the position import serves, in the order the window offers them.
QStringList positionExchanges();
// "POSITION", or "POSITION_PS04" for PS04 files.
QString positionTable(bool ps04);
// Creates POSITION_PS04 as an empty copy of POSITION when the schema lacks it.
void ensurePs04Table(const FileContext& ctx);

// A Yes/No question asked before anything changes; false ends the run with nothing changed.
using Ask = std::function<bool(const QString& question)>;

struct PositionRequest {
    QDate date;
    QString exchange;  // the exchange box's code
    QString file;
    bool ps04 = false;
    bool deleteOnly = false;
    Ask ask;
};

// What a run did: the rows it stored (or deleted) and the closing message; empty message when
// the operator answered No.
struct FileOutcome {
    qint64 rows = 0;
    QString message;
};

// One run of the position import: the earlier-import question, then Delete Only or the file's
// rows replacing the date's rows of the exchange, whole or not at all. Refuses (common::Refusal)
// a missing file, a file of another date and any line that does not fit its layout.
FileOutcome importPositions(const FileContext& ctx, const PositionRequest& r);

// The default file name: <folder>/F_PS03_<member id>_<ddmmyyyy>.Csv, the member id of the
// exchange's parameter row (empty when it has none).
QString defaultPositionFile(const FileContext& ctx, const QString& exchange, const QDate& date);
// NSETRDID of the exchange's parameter row (PARA for NFO, PARA_FIXES otherwise); empty when none.
QString memberIdOf(const FileContext& ctx, const QString& exchange);

// "PS03 From Trxn.": the day's open positions of the exchange's derivatives trades valued at the
// day's closing prices, written as <program folder>/PS03_<dd-mm-yyyy>.csv. Returns the path.
QString writePs03FromTrades(const FileContext& ctx, const QDate& date, const QString& exchange);
// "Export To FT": the date's positions of the exchange in the target table, written for the
// outside position system as <program folder>/FT_PS03_<dd-mm-yyyy>.CSV. Returns the path.
QString writeFtPositionFile(const FileContext& ctx, const QDate& date, const QString& exchange, bool ps04);

// The strike as the FT file writes it: two places, no leading zero ("1500.00", ".00", "-.50").
QString ftStrike(const QString& plain);

}  // namespace posting
