#pragma once
// Plain number texts worked as whole numbers: the quick path of the decimal type's reading and
// printing, for forms that need no decimal arithmetic.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace db {

// "[-+]digits[.digits]" of at most 18 digits as n / 10^places; false for any other text.
bool plainWhole(QStringView text, long long& n, int& places);
bool plainWhole(QByteArrayView text, long long& n, int& places);
// n / 10^places in fixed notation with exactly `places` decimals (no sign for zero).
QString fixedText(long long n, int places);

}  // namespace db
