#pragma once
// The main window: holds the menus, toolbar, status bar and every other window.

#include <QMainWindow>

class QMdiArea;

class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};
