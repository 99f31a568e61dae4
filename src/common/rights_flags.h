#pragma once
// One character of a menu-rights string (SECTYPE), positions from 1. Rights fail closed: only the
// value that opens opens; any other character, or none, counts as no right.

#include <QString>

namespace common {

// A grant flag (view, add, change, delete; the old scheme's edit flag): "1" grants.
inline bool rightsFlagGrants(const QString& rights, int position) {
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

// A full-lock flag: "0" leaves the item open.
inline bool rightsFlagOpen(const QString& rights, int position) {
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('0');
}

}  // namespace common
