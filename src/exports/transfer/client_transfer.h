#pragma once
// The client transfer: one client of the session database copied into the installation's segment
// databases (F&O, BSE, commodity, currency, spot), each a connection service that the registry
// names. The window's load (registry, connections, client-master columns) and its Transfer action
// with the five copies, widget-free: messages go to the caller's `Say` as they fall due.

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>

#include "platform/ui/messages.h"

namespace transfer {

// The segments in the order of the load.
enum Segment { BSE, FO, COM, CURR, SPOT };
inline constexpr int kSegments = 5;

struct SegmentInfo {
    const char* label;     // in messages
    const char* registry;  // EXCHANGE of the company's DBMAST
    const char* box;       // the window's check box
    const char* caption;   // the box's caption
    bool upgrade;          // the client-master columns are brought up to date there at load
};
const std::array<SegmentInfo, kSegments>& segments();

// A message box: an empty title shows the program's.
struct Message {
    QString title;
    QString text;
    ui::Icon icon = ui::Icon::None;
};
using Say = std::function<void(const Message&)>;

// True when the connection's data dictionary has the column of owner.table (names compared exactly).
bool iSColumnExist(const QString& table, const QString& column, const QString& owner, const QSqlDatabase& connection);
// The 32 client-master columns the copies write, added to PARTYMST on the connection where missing,
// in order; the first failure throws and the columns after it are not tried.
void AddPartyColumns(const QSqlDatabase& connection);

// The segment connections of an open window: a closed (or invalid) connection is not connected.
using Connections = std::array<QSqlDatabase, kSegments>;

// The window's load: the session's client master brought up to date, then for each segment the
// registry's separate database opened (its box ticked, `ticked[s]`) and, for BSE and F&O, its
// client master brought up to date. Each failure is said as its text, "->" and the segment's label;
// a registry that the upgrade left empty is said too.
Connections loadSegments(std::array<bool, kSegments>& ticked, const Say& say);

// The window's fields as the Transfer reads them.
struct TransferInput {
    QString nseCode;  // "NSE Client Code", as typed
    QString newCode;  // "Code", trimmed by the copies
    QString prefix;   // "Code Prifix", trimmed by the copies
    std::array<bool, kSegments> ticked{};
};

// The Transfer: its checks (a refusal throws common::Refusal, the boxes keep their text), then the
// F&O, BSE, commodity, currency and spot copies in turn. Each copy is one transaction on its
// segment's connection and its message follows its commit; a database error ends the Transfer
// there (throws), the segments before it copied. Returns when the code boxes are to be emptied.
void runTransfer(const TransferInput& in, const Connections& cons, const Say& say);

// The copies, each run only when its box is ticked and its connection open (true then).
bool foCopy(const TransferInput& in, const QSqlDatabase& con, const Say& say);
bool bseCopy(const TransferInput& in, const QSqlDatabase& con, const Say& say);
bool nsetocom(const TransferInput& in, const QSqlDatabase& con, const Say& say);
bool NSETOCURR(const TransferInput& in, const QSqlDatabase& con, const Say& say);
bool nsetoSPOT(const TransferInput& in, const QSqlDatabase& con, const Say& say);

}  // namespace transfer
