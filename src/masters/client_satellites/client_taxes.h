#pragma once
// The transaction-tax and stamp-duty flags of many clients at once: the clients opened in a
// period with their five flags, the check of edited flags, and the save of what changed.

#include <QList>
#include <QString>
#include <optional>

namespace satellites {

struct TaxFilter {
    QString dateFrom;  // dd-mm-yyyy; empty: every opening date (dateTo is then ignored)
    QString dateTo;
    QString branch;    // empty: every branch; a client without a branch is "HO"
    bool excludeBranch = false;
    QString search;    // the beginning of the name (or code)
    bool searchByCode = false;
    bool orderByName = false;
};

struct TaxRow {
    QString code, name;
    // The five flags in grid order: NSE transaction tax, capital stamp duty, BSE transaction tax,
    // F&O transaction tax, F&O stamp duty.
    QString flags[5];
    bool hasNse = false;  // the client has a STAXFILE row for station N (flag 0) ...
    bool hasBse = false;  // ... and for station B (flag 2)
    // Whether flag i is stored anywhere: a station flag only when its row exists.
    bool stored(int i) const { return (i != 0 || hasNse) && (i != 2 || hasBse); }
};

// The clients of the filter (no margin sub-accounts, station accounts or the clearing member).
QList<TaxRow> listTaxClients(const TaxFilter& f);

struct TaxFault {
    int row;
    int flag;  // 0 to 4
    QString message;
};

// The first flag, row by row, that is not exactly "Y" or "N"; rows without a code and flags
// without a stored place are skipped.
std::optional<TaxFault> checkTaxRows(const QList<TaxRow>& rows);

// Writes the flags that differ from what was listed, in one transaction; throws kit::Refusal on a
// fault (nothing written). Rows are matched by position.
void saveTaxRows(const QList<TaxRow>& listed, const QList<TaxRow>& edited);

}  // namespace satellites
