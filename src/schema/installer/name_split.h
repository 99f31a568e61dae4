#pragma once
// The split of a client's name into first, middle and last name, and the run that fills the name
// columns of the client accounts that have none yet.

#include <QString>

namespace schema {

class Ddl;

struct NameParts {
    QString first, middle, last;
};

// First word, second word, and the rest (blanks included); a lone second word is the last name.
// Apostrophes are removed.
NameParts splitName(const QString& name);

// Fills FIRSTNAME, MIDDLENAME and LASTNAME of every client account (GROUPCODE like 'Sundry%')
// whose PAR_NAME is set and FIRSTNAME is empty, one bound UPDATE per client.
void splitClientNames(Ddl& ddl);

}  // namespace schema
