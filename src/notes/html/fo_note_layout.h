#pragma once
// The lines of one derivatives contract note: page head with the client and member blocks, the
// trade table with its scrip summaries, the levies and net amount, the closing declarations with
// the arbitration extracts, and the STT annexure. A profile says what differs by exchange.

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

#include "notes/html/fo_note_data.h"
#include "notes/html/fo_note_profiles.h"
#include "notes/html/html_writer.h"

namespace notes {

// The window's options a note reads.
struct FoNoteOptions {
    bool selective = false;         // one note per trade row
    bool custodian = false;         // "Custodian Contract Note"
    bool showLogo = true;           // "Show Logo"
    QString logoUrl;                // the firm's logo address
    bool taxBreakup = false;        // "STT or Service Tax Breakup"
    bool tranxInOther = false;      // "Include Tranx Tax in Other Charges"
    bool includeBfCf = false;       // "Including BF/CF"
    bool financialBalance = false;  // "Required financial balance in net total"
    bool removeBylaws = false;      // "Remove bylaws"
    bool mergeServiceTax = false;   // "Merge Service Tax" (the memo window's notes)
    QString companyName;            // the session's company name: the firm switches
};

// What a note reads of its own beyond the day's data: the client's branch phones and fax, the
// service-tax account's entries, the stamp entries (NULL where there is none) and the STT
// statement's rows.
struct FoNoteExtras {
    QVariant branchPhones, branchFax;
    db::Decimal serviceTax = 0;
    QVariant postedStamp;   // the client's first 'F&OSTM' debit; NULL: no entry
    QVariant controlStamp;  // the stamp control account's credits for the client; NULL: no entry
    QList<Row> sttRows;     // by symbol and expiry
};

// One note: the client's day and the rows it lists (all of the day's, or the one row of a
// Selective note).
struct FoNoteInput {
    const FoInstallation* installation = nullptr;
    const FoClientDay* client = nullptr;
    QString clientCode;
    QDate day;
    QList<Row> rows;
    const FoNoteExtras* extras = nullptr;
};

// The running totals the trade table leaves for the levies.
struct FoTradeTotals {
    db::Decimal netObligation = 0;
    db::Decimal totalBrokerage = 0;
    db::Decimal netAmount = 0;
};

// Which cells a trade row carries: the day's rows with computed taxes, or one custodian row with
// its contract's charges.
enum class FoColumns { AllRows, ContractRow };

struct FoTradeTableSpec {
    FoColumns columns = FoColumns::AllRows;
    bool breakup = false;              // "STT or Service Tax Breakup"
    db::Decimal sttPercent;            // STT per cent of a sale's value
    std::optional<db::Decimal> futuresSttPercent;  // where set, the rate of futures and SLB sales
    db::Decimal serviceTaxRate;        // a fraction
    const FoClientDay* client = nullptr;  // the contract charges of a ContractRow note
    FoTradeColumns set = FoTradeColumns::Twelve;
};

// One row of the levies table: its label, the amount cell's opening, whether it is written, the
// amount shown and what it takes off the net amount.
struct FoLevyRow {
    QString label;
    QString cell;
    bool written = true;
    QString amount;
    db::Decimal deducted = 0;
};

// The trade table of every derivatives note: header, rows, scrip summaries, close.
FoTradeTotals FoTradeTable(HtmlWriter& w, const QList<Row>& rows, const FoTradeTableSpec& spec);

// The note's lines.
QStringList writeFoNote(const FoNoteInput& data, const FoNoteProfile& profile, const FoNoteOptions& options);

}  // namespace notes
