#pragma once
// The SLB margin files of NSE (S_MG02, into SLB_MG02) and BSE (SLBS_MARGIN, into SLB_BSE02) for
// one margin date, each stored row given its ledger client: the broker's own positions the pro
// code, the others the client whose short name (or, for NSE, PAN) is the file's code. A code that
// several clients answer to stays unmapped and is listed.

#include <QDate>
#include <QList>
#include <QString>

#include "posting/files/file_frame.h"

class QWidget;

namespace posting {

enum class MarginFile { Nse, Bse };

// "Actual" keeps the file's code as the ledger code; any other basis looks the code up.
inline const QString kActualBasis = QStringLiteral("Actual");

struct MarginRequest {
    MarginFile kind = MarginFile::Nse;
    QDate date;
    QString file;
    QString basis = QStringLiteral("Short");
    QString proCode = QStringLiteral("PSLBM");
    bool deleteOnly = false;  // the date's rows of the chosen exchange go, no file read
    QWidget* fileBox = nullptr;  // take the focus after the refusals of the file and its date
    QWidget* dateBox = nullptr;
};

// A file code that found no ledger client, and why.
struct MissingCode {
    QString code;
    QString reason;
};

struct MarginOutcome {
    qint64 lines = 0;  // lines read (the Records box)
    qint64 rows = 0;   // rows stored or deleted
    QList<MissingCode> missing;
    QString message;
};

// Creates SLB_BSE02 and MARGIN_MG02_MCX when the schema lacks them.
void ensureMarginTables(const FileContext& ctx);

// The name the chosen import accepts: S_MG02_<member>_<ddmmyyyy>.csv (the SLB station's member
// code) or SLBS_MARGIN_<member>_<yyyymmdd>.csv (the BSE trading member id), in the exchange-file
// folder of the parameters.
QString defaultMarginFile(const FileContext& ctx, MarginFile kind, const QDate& date);
// The help text of the file name for the chosen import.
QString marginFileHelp(MarginFile kind);

// One import (or deletion) of the date's rows, whole or not at all.
MarginOutcome importMargins(const FileContext& ctx, const MarginRequest& r);

// Gives the stored rows of the date their ledger codes and lists the codes left without one:
// for NSE every record 10 row still unmapped (once per record) and any code several clients
// answer to; for BSE those codes only. Runs inside the import's transaction.
QList<MissingCode> mapMarginClients(const FileContext& ctx, MarginFile kind, const QDate& date, const QString& basis,
                                    const QString& proCode);

}  // namespace posting
