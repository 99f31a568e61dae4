#pragma once
// The pledge and pay-out shortage sheet (an Excel 97-2003 workbook) into MF_PAYOUT_TEMP under its
// type: the first worksheet, row 1 the headings, columns by position (ISIN, scrip, quantity). The
// type's rows are replaced in one transaction, only once the whole sheet was read. Widget-free.

#include <QString>

namespace depository {

// MF_PAYOUT_TEMP when missing.
void ensurePayoutTable();

// Returns the rows stored. A sheet that cannot be read, a newer workbook (.xlsx), a quantity that
// is not a number or a value too long for its column refuses (common::Refusal naming the row) and
// the type's rows stay as they were.
int excelimport(const QString& path, const QString& type);

}  // namespace depository
