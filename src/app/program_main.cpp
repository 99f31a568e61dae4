#include <QApplication>
#include <QTimer>

#include "app/Main.h"
#include "app/menu_actions.h"
#include "app/version.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(app::kProgramTitle);
    QApplication::setApplicationVersion(app::kVersion);
    ui::setProgramTitle(app::kProgramTitle);
    kit::installKeyboard();
    app::registerOpeners();
    Main w;
    w.showMaximized();
    // Without a window manager the first activation never comes; start the session all the same.
    QTimer::singleShot(0, &w, &Main::Form_Activate);
    return app.exec();
}
