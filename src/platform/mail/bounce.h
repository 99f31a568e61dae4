#pragma once
// The bounce examiner (GMime): what kind of notice a message of the broker's mailbox is, and the
// address whose mail failed.
//
// Types: 0 no bounce; 1 hard (failed, 5.x.x); 2 soft (delayed or 4.x.x); 3 a mailer-daemon or
// postmaster failure notice without a report or an address; 4 the same with an address in its
// text; 5 blocked by policy (5.7.x); 6 auto-reply; 7 delivered, relayed or expanded; 8 subscribe
// request; 9 unsubscribe request; 10 virus notice; 11 another mailer-daemon message; 12
// challenge/response; 13 address-change notice.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mail {

struct ExaminedMessage {
    int bounceType = 0;
    QString bounceAddress;  // the failed recipient; empty when the notice names none
    QString from;           // the notice's sender
    QString subject;
    QDateTime date;         // the notice's Date (invalid when it has none)
};

ExaminedMessage examineMessage(const QByteArray& raw);

}  // namespace mail
