#pragma once
// What a pick list shows: column headings and rows of texts. Built by the logic layer (no widgets).

#include <QList>
#include <QStringList>

namespace kit {

struct PickList {
    QStringList headers;
    QList<QStringList> rows;
};

}  // namespace kit
