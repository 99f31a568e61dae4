#pragma once
// "Check Bounce" without the window: the POP3 boxes from the settings, the mailbox read and
// examined into grid rows, and the bounces of clients with a contract note of the day recorded.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "mail/mail_settings.h"

namespace mailing {

// The grid and column text of a bounce type number ("Unknown Error" above 13, empty for 0).
QString bounceTypeText(int type);

// The segment code of an exchange chosen: "FO" for NFO, "BSEFO" for BFO; any other keeps the
// current code.
QString bounceSegment(const QString& exchange, const QString& current);

// What the window's boxes hand to the run.
struct BounceInput {
    QString host, user, password, port;
    bool ssl = false;
    QString exchange;  // the exchange box
    QString segment;   // the window's segment code
    QString caFile;    // certificates to trust instead of the system's (tests)
};

// One grid row.
struct BounceRow {
    QString dateTime;       // "DD-MM-YYYY HH:MM:SS AM", the installation's zone
    QString bounceAddress;
    QString mailAddress;
    QString subject;
    QString typeText;
    QDate day;
};

struct BounceRun {
    QList<BounceRow> rows;
    QString fetchError;  // the mailbox could not be read: shown, nothing recorded
    int recorded = 0;
};

// Reads the mailbox, lists every message of a non-zero type, then records, in one transaction,
// a BOUNCE_MAIL row for each listed notice and client whose address field is that address, whole
// (letter case and surrounding blanks aside: a field of several addresses names none of them), and
// who has a contract note of the notice's day on the exchange, replacing the client's earlier row
// of that day and segment. An empty password takes the one stored in the Mail Server Setting,
// provided the host and the user are the stored ones. Refused (common::Refusal) before
// anything is fetched when the port is no whole number, or the password is empty and the host or
// user differs from the stored ones, or the stored password is in clear or cannot be read.
// Throws db::DbError.
BounceRun checkBounces(const BounceInput& input);

// The test mail: one mail through the mail layer to the installation's TESTMAIL_RECIPIENT. False
// with the reason when none is set or the server did not take it.
bool sendTestMail(const QString& subject, const QString& body, QString* error = nullptr);

}  // namespace mailing
