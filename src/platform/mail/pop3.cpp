#include "platform/mail/pop3.h"

#include <curl/curl.h>

#include "platform/mail/mail.h"

namespace mail {

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

struct Easy {
    CURL* p = curl_easy_init();
    ~Easy() {
        if (p) curl_easy_cleanup(p);
    }
};

}  // namespace

Pop3Result fetchAll(const Pop3Settings& settings) {
    initLibraries();
    Pop3Result result;
    if (settings.host.trimmed().isEmpty()) {
        result.error = QStringLiteral("no POP3 server is set");
        return result;
    }
    Easy curl;
    if (!curl.p) {
        result.error = QStringLiteral("the mail library could not start");
        return result;
    }
    QString base = (settings.ssl ? QStringLiteral("pop3s://") : QStringLiteral("pop3://")) + settings.host.trimmed();
    if (settings.port > 0) base += QLatin1Char(':') + QString::number(settings.port);
    const QByteArray user = settings.user.toUtf8(), password = settings.password.toUtf8(), ca = settings.caFile.toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {0};
    QByteArray body;
    curl_easy_setopt(curl.p, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl.p, CURLOPT_PASSWORD, password.constData());
    // Without "POP SSL" the connection must turn to TLS (STLS) before the login, or it ends.
    curl_easy_setopt(curl.p, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!settings.caFile.isEmpty()) curl_easy_setopt(curl.p, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl.p, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.p, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.p, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl.p, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl.p, CURLOPT_TIMEOUT, 300L);

    auto perform = [&](const QString& url) {
        body.clear();
        errbuf[0] = 0;
        const QByteArray u = url.toUtf8();
        curl_easy_setopt(curl.p, CURLOPT_URL, u.constData());
        const CURLcode rc = curl_easy_perform(curl.p);
        if (rc != CURLE_OK) result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        return rc == CURLE_OK;
    };
    // LIST: one "<number> <size>" line per message.
    if (!perform(base + QLatin1Char('/'))) return result;
    QList<QByteArray> numbers;
    for (const QByteArray& line : body.split('\n')) {
        const QByteArray n = line.trimmed().split(' ').value(0);
        if (!n.isEmpty()) numbers << n;
    }
    for (const QByteArray& n : numbers) {
        if (!perform(base + QLatin1Char('/') + QString::fromLatin1(n))) return result;
        result.messages << body;
    }
    result.ok = true;
    return result;
}

}  // namespace mail
