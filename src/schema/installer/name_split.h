#pragma once
// The split of a client's name into first, middle and last name, and the run that fills the name
// columns of the client accounts that have none yet.

#include <QString>
#include <QStringList>
#include <functional>

namespace schema {

class Ddl;

struct NameParts {
    QString first, middle, last;
};

// First word, second word, and the rest (blanks included); a lone second word is the last name.
// Apostrophes are removed.
NameParts splitName(const QString& name);

// The longest name part the name columns hold.
inline constexpr int kNamePartLength = 50;

// Fills FIRSTNAME, MIDDLENAME and LASTNAME of every client account (GROUPCODE like 'Sundry%')
// whose PAR_NAME is set and FIRSTNAME is empty, one bound UPDATE per client. onClient hears of
// each client before its update. A client with a part too long for its column stays unsplit;
// the codes of those clients are returned.
QStringList splitClientNames(Ddl& ddl, const std::function<void(const QString& code, const QString& name)>& onClient = {});

// The message that names the clients left unsplit.
QString unsplitNamesNotice(const QStringList& codes);

}  // namespace schema
