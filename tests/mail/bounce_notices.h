/*
 * Builds complete raw mails as bytes for the bounce tests, which write them into the mailbox of
 * the local POP3 server. One builder makes a multipart delivery report, the other a single-part
 * text mail with free sender, subject and body. Lines end in a bare line feed.
 */
#pragma once
// Mailbox fixtures: delivery-status reports, an auto-reply, daemon notices and a plain message.

#include <QByteArray>
#include <QString>

namespace bouncetest {

// The failed address appears only in the delivery-status part. The To header names the office and
// the readable text gives no address, so a test passes only if that part is parsed.
inline QByteArray report(const QString& to, const QString& action, const QString& status, const QString& date) {
    return QString(
               "From: Mail Delivery System <MAILER-DAEMON@mx.broker.test>\n"
               "To: office@broker.test\n"
               "Subject: Undelivered Mail Returned to Sender\n"
               "Date: " + date + "\n"
               "MIME-Version: 1.0\n"
               "Content-Type: multipart/report; report-type=delivery-status; boundary=\"b1\"\n"
               "\n"
               "--b1\n"
               "Content-Type: text/plain\n"
               "\n"
               "This is the mail system. Your message could not be delivered.\n"
               "--b1\n"
               "Content-Type: message/delivery-status\n"
               "\n"
               "Reporting-MTA: dns; mx.broker.test\n"
               "\n"
               "Final-Recipient: rfc822; " + to + "\n"
               "Original-Recipient: rfc822;" + to + "\n"
               "Action: " + action + "\n"
               "Status: " + status + "\n"
               "\n"
               "--b1--\n")
        .toUtf8();
}

// The date is fixed to the day of the contract notes in the tests. Extra headers are inserted as
// they are and must end with a line feed, or they run into MIME-Version.
inline QByteArray plain(const QString& from, const QString& subject, const QString& body, const QString& extraHeaders = {}) {
    return QString("From: " + from + "\nTo: office@broker.test\nSubject: " + subject + "\nDate: Wed, 03 Jun 2026 09:00:00 +0000\n" +
                   extraHeaders + "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n\n" + body + "\n")
        .toUtf8();
}

}  // namespace bouncetest
