#include "app/connect_attempts.h"

#include "common/refusal.h"

namespace app {

bool connectWithCredentialSets(const DbListRow& row, int& attempt) {
    const std::vector<credentials::CredentialSet> sets = credentials::connectionSets();
    for (; attempt <= int(sets.size()); ++attempt) {
        try {
            openSessionConnection(row, sets[attempt - 1]);
            return true;
        } catch (const db::DbError& e) {
            // Anything but a refused login stops here, showing what went wrong.
            if (!isRejectedLogin(e))
                throw common::Refusal(QStringLiteral("Validate"), connectionFailureText(e), ui::Icon::Information);
        }
    }
    return false;
}

}  // namespace app
