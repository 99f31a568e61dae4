#include "app/connect_attempts.h"

namespace app {

bool connectWithCredentialSets(const DbListRow& row, int& attempt) {
    const std::vector<credentials::CredentialSet> sets = credentials::connectionSets();
    for (; attempt <= int(sets.size()); ++attempt) {
        try {
            openSessionConnection(row, sets[attempt - 1]);
            return true;
        } catch (const db::DbError& e) {
            if (!isRejectedLogin(e)) throw;
        }
    }
    return false;
}

}  // namespace app
