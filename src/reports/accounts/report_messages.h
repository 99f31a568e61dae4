#pragma once
// The report footer texts of REPORTMSGFO, one per report type, which the ledger statements print
// at the foot of each account.

#include <QString>
#include <QStringList>

namespace accounts {

// The types of the "Report Type" list, in its order.
const QStringList& reportMessageTypes();

// The longest footer the table keeps (characters).
inline constexpr int kFooterLength = 1000;

// Creates REPORTMSGFO when the schema lacks it (the installer's step, through the schema helpers).
void ensureReportMessageTable();

// The footer of the type (its first row's); empty when the type has none.
QString reportFooter(const QString& type);

// Saves the footer of the type: its rows get the text, or one row is added when it has none, in
// one transaction under a lock on the type, so that two workstations never add two rows of one
// type. Refuses (common::Refusal, title "Validate") an empty footer ("Report Message is Missing")
// and one over kFooterLength characters before anything is written.
void saveReportFooter(const QString& type, const QString& footer);

}  // namespace accounts
