/*
 * Feeds raw messages to the examiner and checks the type number and the address it draws from
 * them. Delivery reports are told apart by their action and status code, ordinary mails by sender,
 * subject, headers and body. The numbers are compared literally, so renumbering a type breaks this
 * table.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "mail/bounce_notices.h"
#include "platform/mail/bounce.h"

namespace {

using namespace bouncetest;

TEST(BounceExaminer, TypesAndAddressesOfNotices) {
    const QString date = "Wed, 03 Jun 2026 10:15:00 +0530";
    struct Case {
        QByteArray raw;
        int type;
        const char* address;
    };
    // The status code can outweigh the action: "failed" with 4.2.2 gives type 2, the same as
    // "delayed" with 4.4.7, while "failed" with 5.1.1 gives 1. For a plain failure notice the body
    // decides: with an address in it the type is 4, without one it is 3 and the address stays
    // empty.
    const Case cases[] = {
        {report("a@client.test", "failed", "5.1.1", date), 1, "a@client.test"},
        {report("<b@client.test>", "delayed", "4.4.7", date), 2, "b@client.test"},
        {report("b@client.test", "failed", "4.2.2", date), 2, "b@client.test"},
        {report("c@client.test", "failed", "5.7.1 (blocked)", date), 5, "c@client.test"},
        {report("d@client.test", "delivered", "2.0.0", date), 7, "d@client.test"},
        {report("d@client.test", "relayed", "2.0.0", date), 7, "d@client.test"},
        {plain("MAILER-DAEMON@mx.test", "Delivery failure", "Your mail to e@client.test was not delivered."), 4, "e@client.test"},
        {plain("postmaster@mx.test", "Undeliverable: notes", "The message could not be delivered."), 3, ""},
        {plain("mailer-daemon@mx.test", "Mailbox statistics", "All is well."), 11, ""},
        {plain("f@client.test", "Out of Office: notes", "Away till Monday."), 6, ""},
        {plain("f@client.test", "Re: notes", "Away.", "Auto-Submitted: auto-replied\n"), 6, ""},
        {plain("g@client.test", "subscribe", ""), 8, ""},
        {plain("g@client.test", "Unsubscribe me", ""), 9, ""},
        {plain("av@mx.test", "VIRUS found in your message", ""), 10, ""},
        {plain("h@client.test", "Please verify your email address to reach me", ""), 12, ""},
        {plain("h@client.test", "My new email address", "Write to h2@client.test"), 13, ""},
        {plain("i@client.test", "Re: contract note", "Thank you."), 0, ""},
    };
    for (const Case& c : cases) {
        const mail::ExaminedMessage m = mail::examineMessage(c.raw);
        EXPECT_EQ(m.bounceType, c.type) << c.raw.constData();
        EXPECT_EQ(m.bounceAddress, c.address) << c.raw.constData();
    }
    const mail::ExaminedMessage hard = mail::examineMessage(report("a@client.test", "failed", "5.1.1", date));
    EXPECT_EQ(hard.from, "MAILER-DAEMON@mx.broker.test");
    EXPECT_EQ(hard.subject, "Undelivered Mail Returned to Sender");
    // The header's 10:15 at +0530 is 04:45 UTC. QDateTime compares instants, so the check holds
    // whichever zone the parsed date is kept in.
    EXPECT_EQ(hard.date, QDateTime(QDate(2026, 6, 3), QTime(4, 45), QTimeZone::utc()));
}

}  // namespace
