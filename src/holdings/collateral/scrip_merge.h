#pragma once
// Folds one scrip code into another: the From scrip leaves the scrip master and its no-delivery
// rows go; every other table that names it names the To scrip instead. Widget-free.

#include <QString>
#include <QStringList>
#include <functional>

namespace collateral {

// The tables changed after SHAREMST and NODFILE, each with its scrip column, in their order.
const QList<std::pair<QString, QString>>& mergedTables();

// In one transaction: the fourteen steps, then `commit` (the operator's answer) decides; false
// rolls everything back. Returns whether the merge was committed. A database error rolls back.
bool mergeScrips(const QString& from, const QString& to, const std::function<bool()>& commit);

}  // namespace collateral
