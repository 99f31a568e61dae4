#pragma once
// The exchange's value-at-risk file into the scrip master's collateral percentage, and the list of
// valid margin scrips that can restrict it. Each file is read whole, loaded into a session table
// and applied by a few set-based statements in one transaction. Widget-free.

#include <QString>

namespace collateral {

// VARDATE and VARSCRIP when missing (outside any business transaction).
void ensureVarTables();

enum class VarBasis { Isin, NseSymbol };

// Sets every VARIANCE to 0, then 100 less the margin of each type "20" EQ or BE record (the
// later line wins), and records the file's date once. Returns the records applied. A line too
// short for what is read refuses the whole file (common::Refusal, title "Error", naming the line)
// and every VARIANCE stays as it was.
int importVarFile(const QString& path, VarBasis basis, bool mergeBeIntoEq);

// Empties VARSCRIP (made when missing).
void CreateVarScrip();
// Replaces VARSCRIP by the list's data lines (a numeric serial, a symbol and a name); returns the
// rows. A line that does not fit refuses the list and the previous list stays.
int importVarScrips(const QString& path);

}  // namespace collateral
