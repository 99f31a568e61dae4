#pragma once
// The one reading of typed dates: day first, dd-mm-yyyy as the program writes them.

#include <QDate>
#include <QString>

class QLineEdit;

namespace common {

// The typed six or eight digits are rewritten to dd-mm-yyyy when the third character is not "-"
// ("20" goes in front of a two-digit year).
QString rewriteDateText(const QString& text);
// The same on a box's text, nothing checked and nothing shown (the contract-note, net position
// and commission windows' date boxes).
void setdateformat(QLineEdit* box);

// Day-first reading: d-m-yyyy with "-", "/", "." or blanks (runs of them count as one), two-digit
// years (below 30: 20xx), and three-letter month names. False for impossible days such as
// 31-02-2024 and for a year of one or three digits.
bool readDateText(const QString& text, QDate* out = nullptr);

// The date of a text, invalid for an empty or impossible text.
QDate dateOf(const QString& text);

// The database's default text of a date (DD-MON-RR), as files built by its conversion carry it:
// "17-DEC-26"; empty for an invalid date.
QString defaultDateText(const QDate& d);
// DD-MON-YYYY: "17-DEC-2026"; empty for an invalid date.
QString dayMonYearText(const QDate& d);

// dd-mm-yyyy; empty for an invalid date.
inline QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

}  // namespace common
