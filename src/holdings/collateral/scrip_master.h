#pragma once
// The scrip master: one scrip at a time shown, saved and deleted, and the scrip list of the help
// window. Widget-free; values are bound.

#include <QString>
#include <optional>

#include "common/window/pick_list.h"
#include "platform/db/decimal.h"

namespace collateral {

struct Scrip {
    QString code, name, symbol, series, isin;
    QString variance;  // as typed: its leading number is stored
};

// The row of the code; nothing when there is none. The variance comes as "0.00" text (a null shows
// "0.00").
std::optional<Scrip> readScrip(const QString& code);

// The stored variance of a typed text: the number it begins with, 0 when it begins with none.
db::Decimal varianceOf(const QString& text);

enum class SaveOutcome { Nothing, Inserted, Updated };
// Nothing without a code or a symbol; otherwise the code's row inserted or replaced.
SaveOutcome saveScrip(const Scrip& s);
// Rows deleted (other tables that name the scrip are not looked at).
int deleteScrip(const QString& code);

// The help list's search column.
enum class ScripSearch { Name, Isin, Symbol };
// Every scrip (search nullptr), or those whose searched column begins with the text (case-
// sensitive), ordered by name. Columns: name, code, symbol, series, ISIN, NOD from, NOD to, settno.
kit::PickList scripList(const QString* search, ScripSearch by);

}  // namespace collateral
