#include "app/program_end.h"

#include <QApplication>

#include "common/session.h"
#include "platform/db/db.h"

namespace app {

namespace {
std::function<void()>& hook() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void endProgram() {
    if (hook()) {
        hook()();
        return;
    }
    common::Session& s = common::session();
    const QString name = s.Con1.connectionName();
    s.Con1 = QSqlDatabase();
    if (!name.isEmpty()) db::closeConnection(name);
    QApplication::exit(0);
}

void setEndProgramHook(std::function<void()> h) { hook() = std::move(h); }

}  // namespace app
