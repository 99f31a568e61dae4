/*
 * Creates the shared Session on the first call and returns that same object from then on.
 */
#include "common/session.h"

namespace common {

Session& session() {
    static Session s;
    return s;
}

}  // namespace common
