#pragma once
// Shapes shared by the small pick lists of the client master.

#include <QList>
#include <QStringList>

#include "common/window/pick_list.h"

namespace satellites {

// The list padded with empty rows: at least `atLeast`, and one empty row after the last.
inline kit::PickList padded(kit::PickList l, int atLeast) {
    const qsizetype columns = l.headers.size();
    const qsizetype rows = l.rows.size() < atLeast ? atLeast : l.rows.size() + 1;
    while (l.rows.size() < rows) l.rows << QStringList(columns, QString());
    return l;
}

}  // namespace satellites
