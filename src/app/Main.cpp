#include "app/Main.h"

#include <QMdiArea>

Main::Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Velmora"));
    setCentralWidget(mdi_);
    resize(1024, 720);
}
