#pragma once
// The column lists of the client transfer, as data: the client-master columns brought up to date in
// the segment databases, and for each copy the client row's columns with their values, the
// satellite tables and the per-exchange settings rows.

#include <vector>

#include "exports/transfer/client_transfer.h"

namespace transfer {

// A client-master column the copies need, with the type it is added with when the session's
// client master lacks it too.
struct PartyColumn {
    const char* column;
    const char* type;
};
const std::vector<PartyColumn>& partyColumns();  // the 32, in the order of the checks

// How a target column of the client row gets its value.
enum class Value {
    Copied,         // the source column (same name unless `source` names another), null kept
    NewCode,        // the client's code in the target
    Prefixed,       // the trimmed prefix before the source value; null stays null
    Disabled,       // "Disabled"
    MarginAccount,  // characters 2 to 11 of the source value and "S"; null stays null
};
struct ClientColumn {
    const char* target;
    Value value = Value::Copied;
    const char* source = nullptr;
};
const std::vector<ClientColumn>& foClientColumns();   // 106: PAR_CODE, MARGINACCOUNT and 104 copied
const std::vector<ClientColumn>& bseClientColumns();  // 114: PAR_CODE, INTROBY, ACSTATUS and 111 copied

// A satellite table: the client's rows read by `keyColumn`, written with `columns`, the key column
// holding the target's code.
struct SatelliteTable {
    const char* table;
    const char* keyColumn;
    std::vector<const char*> columns;
};
extern const SatelliteTable kBankDetails, kStaxFile, kSubClient;
// The F&O and BSE copies' satellites: bank accounts, charge switches, sub-clients.
const std::vector<const SatelliteTable*>& foSatellites();

// A column of a per-exchange settings row.
enum class Setting {
    Exchange,     // EXCHANGE of the exchange row
    Code,         // the new client code
    Default,      // the column `from` of the target's new-client defaults
    ShortName,    // the source client's SHORTNM
    Fixed,        // the text `from` (nullptr: null)
    DailyMargin,  // "D" and the NSE code when the defaults' DMACCOUNT is "Y", else null
};
struct SettingColumn {
    const char* column;
    Setting kind;
    const char* from = nullptr;
};
struct SettingsTable {
    const char* settingsTable;   // one row added per exchange row
    const char* exchangesTable;  // the target's exchange rows
    std::vector<SettingColumn> columns;
    bool emptyAsNull = false;  // an empty value is written as null
};

// A commodity-like copy: its client table and columns, satellites and settings rows.
struct SegmentCopy {
    Segment segment;
    const char* databaseWord;  // "Commodity", "Currency", "Spot" in the branch message
    const char* clientTable;
    std::vector<ClientColumn> clientColumns;
    std::vector<const SatelliteTable*> satellites;
    SettingsTable settings;
};
const SegmentCopy& comCopy();   // 43 client columns, 23 settings columns
const SegmentCopy& currCopy();  // 44 client columns, 21 settings columns, no sub-clients
const SegmentCopy& spotCopy();  // the commodity copy less five client columns

}  // namespace transfer
