#pragma once
// What the depository file imports share: the file's lines with their numbers and the checks that
// refuse a line which cannot be stored, and the installer's table definitions for the windows'
// own add-if-missing steps.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace depository {

// n characters of the text from the 1-based position; empty beyond its end.
inline QString midText(const QString& s, qsizetype start, qsizetype n) {
    return start < 1 || start > s.size() ? QString() : s.mid(start - 1, n);
}

// The columns of a table as the installer's step list creates it ("(A varchar(1), ...)").
QString installerColumns(const QString& table);
inline QString nsdlTrxCdslColumns() { return installerColumns(QStringLiteral("NSDLTRX_CDSL")); }

// A text file's lines (Windows-1252) read one after another, each check refusing the line in hand
// with its number and the reason.
class LineReader {
public:
    explicit LineReader(const QString& path);

    void start() { at_ = -1; }
    bool next();
    bool blank() const { return text_.trimmed().isEmpty(); }
    const QString& text() const { return text_; }
    QString line(qsizetype i) const;
    // The line's bytes as the file has them.
    QByteArrayView bytes(qsizetype i) const { return QByteArrayView(bytes_).sliced(lines_.at(i).first, lines_.at(i).second); }
    qint64 number() const { return at_ + 1; }
    qsizetype count() const { return static_cast<qsizetype>(lines_.size()); }

    // How a refusal reads; by default a common::Refusal "Error" box "<path>, line <n>: <why>".
    std::function<void(qint64 line, const QString& why)> onRefuse;
    [[noreturn]] void refuse(const QString& why) const;

    // The line has at least n fields.
    void need(const QStringList& fields, int n) const;
    // The text fits a column of that width.
    void fit(const QString& value, int width, const char* what) const;
    // A day-first date.
    QDate date(const QString& text, const char* what);
    // The whole text (blanks around it aside) is a number of at most intDigits whole digits once
    // rounded to three places; returned as plain decimal text. An empty text is refused too.
    QString quantity(const QString& text, int intDigits, const char* what) const;
    // The same for a text known to be a plain number.
    QString amount(const QString& number, int intDigits, const char* what) const;

private:
    QString path_;
    // The file's bytes and where its lines lie: a line is decoded only when it is reached, so a
    // large file stays its own size in memory.
    QByteArray bytes_;
    std::vector<std::pair<qsizetype, qsizetype>> lines_;
    qsizetype at_ = -1;
    QString text_;  // the line in hand
    QString lastDateText_;
    QDate lastDate_;
};

}  // namespace depository
