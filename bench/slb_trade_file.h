#pragma once
// The exchange's SLB trade file as the benchmarks and the operator's-day test write it: one trade
// date, symbols S000.., series 1 to `series`, sides 1-4, client ids CID0000.., user ids U00.., one
// member. The series n expires on the 25th of month n of the year after the trade date, or, when
// the file names its first expiry, n - 1 months after that.
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QLatin1Char>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tradefile {

// A generated file written in large chunks; close() tells whether every write succeeded.
class ChunkedFile {
public:
    explicit ChunkedFile(const QString& path) : file_(path) { ok_ = file_.open(QIODevice::WriteOnly); }
    void add(const QByteArray& line) {
        buf_ += line;
        if (buf_.size() > (1 << 22)) flush();
    }
    bool close() {
        flush();
        file_.close();
        return ok_;
    }

private:
    void flush() {
        if (ok_ && file_.write(buf_) != buf_.size()) ok_ = false;
        buf_.clear();
    }
    QFile file_;
    QByteArray buf_;
    bool ok_ = false;
};

// Every member has a default, so that an initializer may name only the members it sets.
struct SlbFile {
    QDate day{};
    int trades = 0;
    int clients = 10000;
    int series = 12;
    int symbols = 300;
    QString member = QStringLiteral("12345");
    QDate firstExpiry{};
};

inline QDate expiryOf(const SlbFile& s, int series) {
    return s.firstExpiry.isValid() ? s.firstExpiry.addMonths(series - 1) : QDate(s.day.year() + 1, series, 25);
}

// The time of the file's i-th trade, hh:mm:ss.
inline QString timeOf(int i) {
    return QStringLiteral("%1:%2:%3").arg(9 + (i / 3600) % 6, 2, 10, QLatin1Char('0')).arg((i / 60) % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
}

// The expiry of each series as the file writes it ("dd MMM yyyy"), by series (from 1).
inline QStringList expiryTexts(const SlbFile& s) {
    QStringList out{QString()};
    for (int n = 1; n <= s.series; ++n) out << QLocale::c().toString(expiryOf(s, n), QStringLiteral("dd MMM yyyy"));
    return out;
}

inline bool writeSlbFile(const SlbFile& s, const QString& path) {
    ChunkedFile f(path);
    const QLocale c = QLocale::c();
    const QString date = c.toString(s.day, QStringLiteral("dd MMM yyyy"));
    const QStringList expiries = expiryTexts(s);
    for (int i = 0; i < s.trades; ++i) {
        const int series = 1 + i % s.series;
        const QString time = timeOf(i);
        f.add(QStringLiteral("%1,11,S%2,%3,%4,,,,1,U%5,,%6,%7,%8,,CID%9,%10,,,,%11 %12,,%13,,%11 %12\r\n")
                   .arg(100000000 + i)
                   .arg(i % s.symbols, 3, 10, QLatin1Char('0'))
                   .arg(series)
                   .arg(expiries[series])
                   .arg(i % 50, 2, 10, QLatin1Char('0'))
                   .arg(1 + (i / 7) % 4)
                   .arg(1 + i % 500)
                   .arg(QString::number(100 + (i % 1000) / 8.0, 'f', 2))
                   .arg(i % s.clients, 4, 10, QLatin1Char('0'))
                   .arg(s.member)
                   .arg(date)
                   .arg(time)
                   .arg(500000000 + i)
                   .toLatin1());
    }
    return f.close();
}

}  // namespace tradefile
