#pragma once
// The line of the trading terminal's position upload file, written by the position import's
// "Export To FT" and by the FT position upload window: 18 fields joined by "," with no quoting,
// the fixed "2", "A" and two empty fields at the end, so every line ends with two commas.

#include <QString>

namespace posting {

struct FtPositionLine {
    QString lead = QStringLiteral(" ");  // field 1: a blank, or empty
    QString client;
    QString branch = QStringLiteral("HO");
    QString dealer;
    QString instrument;
    QString symbol;
    QString expiry;
    QString strike;
    QString optionType;  // the futures' "FF" is written as an empty field
    QString longQty, longValue, shortQty, shortValue;

    QString text() const;
};

}  // namespace posting
