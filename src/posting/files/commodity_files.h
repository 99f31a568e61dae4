#pragma once
// The commodity files of one date: the daily margin file into DLYMGN, the NCDEX delivery file into
// CODELIVERY and the NCDEX additional margin file into ADDMARGIN, each whole or not at all.

#include <QDate>
#include <QList>
#include <QString>

#include "posting/files/file_frame.h"

class QWidget;

namespace posting {

// Creates DLYMGN when the schema lacks it.
void ensureDailyMarginTable(const FileContext& ctx);

struct DailyMarginRequest {
    QString file;
    bool preExpiry = false;  // the layout with the pre-expiry margin in field 7
    QWidget* fileBox = nullptr;  // takes the focus when the file is missing
};
// The margin date is in the file's name (characters 8 to 15 as ddmmyyyy); the file's rows replace
// that date's rows. Returns the rows stored.
qint64 importDailyMargin(const FileContext& ctx, const DailyMarginRequest& r);
// The margin date a daily margin file's name carries; invalid when it carries none.
QDate dailyMarginDate(const QString& path);

inline const QString kNcdex = QStringLiteral("NCDEX");

struct DeliveryRequest {
    QString exchange = kNcdex;
    QDate reportDate;
    QDate expiryDate;
    QString file;
    bool deleteOnly = false;  // the rows of the report and expiry dates of the exchange go, no file read
};
struct DeliveryOutcome {
    qint64 rows = 0;            // stored or deleted
    QList<qint64> unmatched;    // lines whose symbol has no contract expiring on the file's date
    QString message;
};
DeliveryOutcome importDelivery(const FileContext& ctx, const DeliveryRequest& r);

struct AdditionalMarginRequest {
    QDate date;
    QString file;
    bool deleteOnly = false;
};
// Replaces the date's rows by the file's (every line must carry the date). Returns the rows
// stored, or deleted with Delete Only.
qint64 importAdditionalMargin(const FileContext& ctx, const AdditionalMarginRequest& r);

}  // namespace posting
