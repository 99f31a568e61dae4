/*
 * Shows the main window maximized and runs Qt's event loop until exit.
 */
#include <QApplication>

#include "app/Main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    Main w;
    w.showMaximized();
    return app.exec();
}
