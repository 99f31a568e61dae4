#pragma once
// Lists kept whole: an account's remark lines (RMKDETAIL) and the standing narrations
// (NARRATION). Each save replaces the stored list in one transaction, after every line was
// checked to fit, so a refused or failed save leaves the stored list as it was.

#include <QString>
#include <QStringList>

namespace accounts {

// RMKDETAIL when the schema has none (also a step of the installer).
void ensureRemarksTable();
QStringList loadRemarks(const QString& accountCode);
// Empty lines are skipped. Throws common::Refusal for an empty code or a line over 20 characters.
void saveRemarks(const QString& accountCode, const QStringList& lines);
inline constexpr int kRemarkWidth = 20;

QStringList loadNarrations();
// Empty lines are skipped. Throws common::Refusal for a line wider than the column.
void saveNarrations(const QStringList& lines);
// Rows of the narration grid for n stored narrations: always at least one empty row after them.
inline int narrationGridRows(int stored) { return qMax(7, stored + 1); }

}  // namespace accounts
