#pragma once
// One client's custodial parameters and print flags in its PARTYMST row.

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace satellites {

// The fourteen custodial columns in screen order, with the text a null shows.
struct CustodialField {
    const char* column;
    const char* items;     // the list's entries, one character each; nullptr: a text box
    const char* ifNull;    // shown for a null (for the Y/N switches also for blanks)
    int maxLength;         // text boxes only
};
const QList<CustodialField>& custodialFields();

// column -> text as the window shows it; nullopt when the client has no row.
std::optional<QMap<QString, QString>> readCustodial(const QString& code);
// Writes the fourteen columns (empty text as null); kit::Refusal when the client has no row.
void saveCustodial(const QString& code, const QMap<QString, QString>& values);

struct PrintFlags {
    // Contract note, trade confirmation, combined bill, net position, financial ledger, difference
    // bills: CONTRACT, CONFIRMATION, DELVBILLPRINT, NETPOS, FINLGR, DIFFBILL.
    std::array<bool, 6> capital{};
    bool deposit = false;  // first character of RS_FLAGS
    bool bonus = false;    // CREATETRDFORBONUS
    // The F&O boxes: positions 1-5 and 7-10 of PRINTTAGS (position 6 has no box).
    std::array<bool, 9> fo{};
};

// The PRINTTAGS position (1 to 10) of each F&O box.
inline constexpr std::array<int, 9> kTagPositions{1, 2, 3, 4, 5, 7, 8, 9, 10};

// nullopt when the client has no row. Empty print flags read "Y", an empty tag "YYYYYYYYYY".
std::optional<PrintFlags> readPrintFlags(const QString& code);
// The ten-character tag of the boxes; position 6 is always "Y".
QString printTagsOf(const std::array<bool, 9>& fo);
// One statement; a code without a row changes nothing.
void savePrintFlags(const QString& code, const PrintFlags& f);

}  // namespace satellites
