#include "platform/mail/mail.h"

#include <curl/curl.h>
// GLib names a struct member "signals", which Qt's precompiled headers define as a keyword.
#undef signals
#include <gmime/gmime.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace mail {

namespace {

std::mutex g_caMutex;
QString g_caFile;

bool controlCharacter(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

// The text with its control characters written as \xNN, so a message can show it.
QString shown(const QString& text) {
    QString out;
    for (const QChar c : text)
        out += controlCharacter(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

bool holdsControlCharacter(const QString& text) { return std::any_of(text.begin(), text.end(), controlCharacter); }

}  // namespace

QString addressProblem(const QString& address) {
    if (address.trimmed().isEmpty()) return QStringLiteral("the address is empty");
    if (holdsControlCharacter(address)) return QStringLiteral("the address %1 holds a control character").arg(shown(address));
    for (const QChar c : address)
        if (QStringLiteral("<>,;").contains(c)) return QStringLiteral("the address %1 holds \"%2\"").arg(address, QString(c));
    return {};
}

QStringList splitAddresses(const QString& field) {
    QStringList out;
    for (const QString& piece : field.split(QLatin1Char(';'))) {
        const QString a = piece.trimmed();
        if (!a.isEmpty()) out << a;
    }
    return out;
}

QString addressFieldProblem(const QString& field) {
    // Blanks around the pieces go when the field is split, line ends among them would stay stored.
    if (holdsControlCharacter(field)) return QStringLiteral("the address %1 holds a control character").arg(shown(field));
    for (const QString& a : splitAddresses(field))
        if (const QString p = addressProblem(a); !p.isEmpty()) return p;
    return {};
}

void setCertificateAuthorities(const QString& pemFile) {
    const std::lock_guard lock(g_caMutex);
    g_caFile = pemFile;
}

void initLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

namespace {

template <typename T>
struct GObjectPtr {
    T* p = nullptr;
    explicit GObjectPtr(T* x) : p(x) {}
    ~GObjectPtr() {
        if (p) g_object_unref(p);
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
};

GMimePart* attachmentPart(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw MailError(("cannot read the attachment " + path + ": " + f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();
    GMimePart* part = g_mime_part_new_with_type("application", "octet-stream");
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    g_mime_part_set_filename(part, name.constData());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), bytes.size()));
    GObjectPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.p, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.p);
    return part;
}

GMimePart* textPart(const QString& body) {
    GMimeTextPart* part = g_mime_text_part_new_with_subtype("plain");
    const QByteArray utf8 = body.toUtf8();
    g_mime_text_part_set_text(part, utf8.constData());
    return GMIME_PART(part);
}

QString smtpUrl(const QString& server) {
    if (server.startsWith("smtp://", Qt::CaseInsensitive) || server.startsWith("smtps://", Qt::CaseInsensitive)) return server;
    return QStringLiteral("smtp://") + server;
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(u->data.size() - u->pos);
    const size_t n = std::min(room, left);
    memcpy(buffer, u->data.constData() + u->pos, n);
    u->pos += static_cast<qsizetype>(n);
    return n;
}

}  // namespace

namespace {

// Why the message may not reach the server (its recipients, sender and subject), or empty.
QString messageProblem(const Settings& settings, const Message& message) {
    const QStringList to = splitAddresses(message.to);
    if (to.isEmpty()) return QStringLiteral("no recipient address");
    for (const QString& a : to)
        if (const QString p = addressProblem(a); !p.isEmpty()) return QStringLiteral("recipient refused: ") + p;
    if (!settings.from.trimmed().isEmpty())
        if (const QString p = addressProblem(settings.from.trimmed()); !p.isEmpty()) return QStringLiteral("sender refused: ") + p;
    if (holdsControlCharacter(message.subject)) return QStringLiteral("the subject %1 holds a control character").arg(shown(message.subject));
    return {};
}

}  // namespace

QByteArray compose(const Settings& settings, const Message& message) {
    initLibraries();
    if (const QString p = messageProblem(settings, message); !p.isEmpty()) throw MailError(p.toStdString());
    GObjectPtr<GMimeMessage> msg(g_mime_message_new(TRUE));
    const QByteArray from = settings.from.trimmed().toUtf8(), subject = message.subject.toUtf8();
    g_mime_message_add_mailbox(msg.p, GMIME_ADDRESS_TYPE_FROM, nullptr, from.constData());
    for (const QString& a : splitAddresses(message.to)) {
        const QByteArray to = a.toUtf8();
        g_mime_message_add_mailbox(msg.p, GMIME_ADDRESS_TYPE_TO, nullptr, to.constData());
    }
    g_mime_message_set_subject(msg.p, subject.constData(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(msg.p, now);
    g_date_time_unref(now);

    QStringList files;
    for (const QString& a : message.attachments)
        if (!a.isEmpty()) files << a;
    if (files.isEmpty()) {
        GObjectPtr<GMimePart> body(textPart(message.body));
        g_mime_message_set_mime_part(msg.p, GMIME_OBJECT(body.p));
    } else {
        GObjectPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        {
            GObjectPtr<GMimePart> body(textPart(message.body));
            g_mime_multipart_add(mixed.p, GMIME_OBJECT(body.p));
        }
        for (const QString& f : files) {
            GObjectPtr<GMimePart> part(attachmentPart(f));
            g_mime_multipart_add(mixed.p, GMIME_OBJECT(part.p));
        }
        g_mime_message_set_mime_part(msg.p, GMIME_OBJECT(mixed.p));
    }
    gchar* text = g_mime_object_to_string(GMIME_OBJECT(msg.p), nullptr);
    QByteArray out(text);
    g_free(text);
    // SMTP wants CR LF line ends.
    out.replace("\r\n", "\n");
    out.replace("\n", "\r\n");
    return out;
}

SendResult send(const Settings& settings, const Message& message) {
    SendResult result;
    if (settings.server.trimmed().isEmpty()) {
        result.error = QStringLiteral("no mail server is set");
        return result;
    }
    if (const QString p = messageProblem(settings, message); !p.isEmpty()) {
        result.error = p;
        return result;
    }
    Upload upload;
    try {
        upload.data = compose(settings, message);
    } catch (const MailError& e) {
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("the mail library could not start");
        return result;
    }
    const QByteArray url = smtpUrl(settings.server).toUtf8();
    const QByteArray from = QByteArray("<") + settings.from.trimmed().toUtf8() + ">";
    const QByteArray user = settings.user.toUtf8(), password = settings.password.toUtf8();
    curl_slist* rcpt = nullptr;
    for (const QString& a : splitAddresses(message.to)) rcpt = curl_slist_append(rcpt, (QByteArray("<") + a.toUtf8() + ">").constData());
    QByteArray ca;
    {
        const std::lock_guard lock(g_caMutex);
        ca = g_caFile.toUtf8();
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    // Neither a password nor a client's document travels in clear: STARTTLS is required unless the
    // address is smtps, and a server that offers no TLS (or has it stripped) gets nothing.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    if (!settings.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        result.sent = true;
    } else {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        if (code) result.error += QStringLiteral(" (server reply %1)").arg(code);
    }
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace mail
