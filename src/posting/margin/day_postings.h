#pragma once
// The MG13 margin posting (every FOMARGIN row of a date debited on the client's daily-margin
// account against the control account, the earlier date's entries reversed, the day's task flag
// set, each exchange apart), the exposure margin of open positions stored as FOMARGIN rows of type
// RS13, and the margin control account's balance by trade date.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "posting/margin/margin_common.h"

class QWidget;

namespace posting::margin {

struct Mg13Request {
    QDate current;         // the margin date posted: the ledger and value date of every entry
    QDate reverseOf;       // the earlier margin date reversed; the transaction date of the new entries
    QString control;
    bool includeMtm = true;
    bool deleteOnly = false;
    QWidget *currentBox = nullptr, *reverseBox = nullptr, *controlBox = nullptr;
};

// One transaction. Each exchange's margins are posted and reversed under that exchange's letter.
// Delete Only removes this posting's entries of the margin date on every exchange and clears
// MARGPOST. Otherwise an exchange whose posting of the date is already there (by this posting or
// the F&O posting) is left as it is and named in `left`, and a date where that leaves nothing to
// post is refused with "Margin Already Posted for this Date!" naming the exchanges posted; a date
// with nothing to post or take back is refused as posting nothing; else every other exchange's
// entries are written, its posting of the reverse-of date reversed (whichever posting wrote it),
// and MARGPOST set "OK". A date without margin rows takes back the reverse-of date all the same,
// and `note` then says so ("no margin rows for ...; the margin entries of ... were reversed").
RunEnd postMg13Margin(const RunContext& c, const Mg13Request& r, QStringList* left = nullptr, QString* note = nullptr);

struct ExposureRequest {
    QDate asOn;
    QString exchange = QStringLiteral("NFO");
    QString client;        // one client when not empty
    QWidget* dateBox = nullptr;
};

// Replaces every RS13 row of the date, exchange (and client) with the exposure margins of the
// open positions; returns the rows written.
int postExposureMargin(const RunContext& c, const ExposureRequest& r);

enum class MarginKind { Mg13, Additional };

struct CheckRow {
    QDate date;
    QString account;
    QString balance;
};

// The control account of the exchange: its secmargincontrolfo, "EMARG" when empty; `current`
// when the exchange has no parameter row.
QString checkControlAccount(const RunContext& c, const QString& exchange, const QString& current);
// Trade dates up to `upTo` whose margin entries leave a balance on the control account.
QList<CheckRow> marginCheck(const RunContext& c, MarginKind kind, const QString& exchange, const QString& control, const QDate& upTo);

}  // namespace posting::margin
