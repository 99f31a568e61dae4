/*
 * Turns a raw mail message into its sender, subject and date plus a numeric bounce type and, for
 * failures, the address concerned. examineMessage has GMime parse the bytes, then visit runs over
 * the MIME parts and gathers delivery reports and readable text in one Walk. A delivery report is
 * read first and settles the type when fromReport gives a non-zero code. Otherwise subject, sender
 * and headers are tested in a fixed order, and the first match wins.
 */
#include "platform/mail/bounce.h"

// GLib names a struct member "signals", which Qt's precompiled headers define as a keyword.
#undef signals
#include <gmime/gmime.h>

#include <QRegularExpression>
#include <QTimeZone>

#include "platform/mail/mail.h"

namespace mail {

namespace {

// Both members accumulate over the whole message, so several matching parts end up joined in the
// order visited.
struct Walk {
    QByteArray deliveryStatus;  // the report's fields
    QString text;               // the text parts, decoded
};

// The stream owns the byte array, so the bytes are copied into the result before the stream is
// released. A part without content gives an empty array.
QByteArray partBytes(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return {};
    GMimeStream* mem = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(content, mem);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
    QByteArray out(reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len));
    g_object_unref(mem);
    return out;
}

// Multipart containers are not a GMimePart and are passed over; their children arrive in calls of
// their own.
void visit(GMimeObject*, GMimeObject* part, gpointer data) {
    auto* w = static_cast<Walk*>(data);
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (!GMIME_IS_PART(part)) return;
    if (g_mime_content_type_is_type(type, "message", "delivery-status") ||
        g_mime_content_type_is_type(type, "message", "global-delivery-status")) {
        // The blank line keeps the last block of one report from merging with the first of the
        // next. It also makes deliveryStatus non-empty for a report part without content.
        w->deliveryStatus += partBytes(GMIME_PART(part)) + "\n\n";
    } else if (GMIME_IS_TEXT_PART(part) && g_mime_content_type_is_type(type, "text", "*")) {
        gchar* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
        if (text) w->text += QString::fromUtf8(text) + QLatin1Char('\n');
        g_free(text);
    }
}

QString header(GMimeMessage* m, const char* name) {
    const char* v = g_mime_object_get_header(GMIME_OBJECT(m), name);
    return v ? QString::fromUtf8(v).trimmed() : QString();
}

QString addressPart(const QString& typed) {
    // "rfc822; a@b.test" or "a@b.test"; angle brackets dropped.
    QString v = typed.contains(QLatin1Char(';')) ? typed.section(QLatin1Char(';'), 1) : typed;
    v = v.trimmed();
    if (v.startsWith(QLatin1Char('<')) && v.endsWith(QLatin1Char('>'))) v = v.mid(1, v.size() - 2);
    return v.trimmed();
}

// The first recipient block of the report that carries an action decides the type.
int fromReport(const QByteArray& report, QString& address) {
    QString recipient, action, status;
    // Line ends are unified first because the split looks for blank lines between plain newlines.
    // A leading block about the message as a whole has no action and is skipped below.
    const QStringList blocks = QString::fromUtf8(report).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                   .split(QRegularExpression(QStringLiteral("\n\\s*\n")));
    for (const QString& block : blocks) {
        QString r, a, s;
        for (const QString& line : block.split(QLatin1Char('\n'))) {
            const QString name = line.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
            const QString value = line.section(QLatin1Char(':'), 1).trimmed();
            // The final recipient wins whichever line comes first: it overwrites an original one,
            // which itself only fills an empty r.
            if (name == QLatin1String("final-recipient")) r = addressPart(value);
            else if (name == QLatin1String("original-recipient") && r.isEmpty()) r = addressPart(value);
            else if (name == QLatin1String("action")) a = value.toLower();
            else if (name == QLatin1String("status")) s = value.section(QLatin1Char(' '), 0, 0);
        }
        if (!a.isEmpty()) {
            recipient = r;
            action = a;
            status = s;
            break;
        }
    }
    if (action.isEmpty()) return 0;
    // Set only once a block with an action was found; without one the caller's address stays
    // untouched.
    address = recipient;
    if (action == QLatin1String("delivered") || action == QLatin1String("relayed") || action == QLatin1String("expanded")) return 7;
    // The order matters: "failed" with status 4.4.7 gives 2, with 5.7.1 gives 5, and with 5.1.1
    // falls through to 1.
    if (action == QLatin1String("delayed") || status.startsWith(QLatin1Char('4'))) return 2;
    if (status.startsWith(QLatin1String("5.7."))) return 5;
    if (action == QLatin1String("failed")) return 1;
    return 0;
}

const QRegularExpression& emailPattern() {
    static const QRegularExpression re(QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)*\\.[A-Za-z]{2,}"));
    return re;
}

// Skipping own, in any letter case, keeps the sender's address in a bounce text from being taken
// for the failed recipient. Empty when no other address is found.
QString firstOtherAddress(const QString& text, const QString& own) {
    auto it = emailPattern().globalMatch(text);
    while (it.hasNext()) {
        const QString a = it.next().captured(0);
        if (a.compare(own, Qt::CaseInsensitive) != 0) return a;
    }
    return {};
}

bool anyOf(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

ExaminedMessage examineMessage(const QByteArray& raw) {
    initLibraries();
    ExaminedMessage out;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.constData(), static_cast<size_t>(raw.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    if (!message) return out;

    // Only the first sender counts. If it is a group rather than a mailbox, from is not set here,
    // and the daemon test below works on that value.
    if (InternetAddressList* from = g_mime_message_get_from(message); from && internet_address_list_length(from) > 0) {
        InternetAddress* a = internet_address_list_get_address(from, 0);
        if (INTERNET_ADDRESS_IS_MAILBOX(a)) out.from = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
    }
    if (const char* subject = g_mime_message_get_subject(message)) out.subject = QString::fromUtf8(subject);
    if (GDateTime* date = g_mime_message_get_date(message))
        out.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date), QTimeZone::utc());

    Walk walk;
    g_mime_message_foreach(message, visit, &walk);
    const QString autoSubmitted = header(message, "Auto-Submitted").toLower();
    const bool autoReply = autoSubmitted.startsWith(QLatin1String("auto-replied")) || !header(message, "X-Autoreply").isEmpty() ||
                           !header(message, "X-Autorespond").isEmpty() ||
                           header(message, "Precedence").compare(QLatin1String("auto_reply"), Qt::CaseInsensitive) == 0 ||
                           anyOf(out.subject, {"out of office", "automatic reply", "auto reply", "autoreply", "auto:"});
    const QString local = out.from.section(QLatin1Char('@'), 0, 0).toLower();
    const bool daemon = local == QLatin1String("mailer-daemon") || local == QLatin1String("postmaster");
    const QString subject = out.subject;
    // The header values needed later have been copied into Qt strings by now, so nothing below may
    // touch message.
    g_object_unref(message);

    if (!walk.deliveryStatus.isEmpty()) {
        out.bounceType = fromReport(walk.deliveryStatus, out.bounceAddress);
        if (out.bounceType != 0) return out;
    }
    // Tested ahead of the daemon branch, so a virus notice sent by postmaster gets 10 and not 3, 4
    // or 11.
    if (anyOf(subject, {"virus"})) {
        out.bounceType = 10;
    } else if (daemon) {
        if (anyOf(subject, {"undeliver", "undelivered", "delivery fail", "delivery status", "failure", "returned mail",
                            "could not be delivered", "not delivered", "delivery problem"})) {
            // Without a usable report the failed address is searched for in the body text: 4 when
            // one is found, 3 when not.
            out.bounceAddress = firstOtherAddress(walk.text, out.from);
            out.bounceType = out.bounceAddress.isEmpty() ? 3 : 4;
        } else {
            out.bounceType = 11;
        }
    } else if (autoReply) {
        // Reached only for other senders, so a daemon's message marked auto-replied gets a type
        // from the branch above.
        out.bounceType = 6;
    } else if (anyOf(subject, {"verify your email", "challenge", "confirm your email", "please verify", "sender verification"})) {
        out.bounceType = 12;
    } else if (anyOf(subject, {"address change", "new email address", "changed my email", "email address has changed"})) {
        out.bounceType = 13;
    } else if (subject.trimmed().startsWith(QLatin1String("unsubscribe"), Qt::CaseInsensitive)) {
        // The subject must begin with the word, so "Re: unsubscribe" does not match. For the same
        // reason "unsubscribe" can't be caught by the "subscribe" test.
        out.bounceType = 9;
    } else if (subject.trimmed().startsWith(QLatin1String("subscribe"), Qt::CaseInsensitive)) {
        out.bounceType = 8;
    }
    return out;
}

}  // namespace mail
