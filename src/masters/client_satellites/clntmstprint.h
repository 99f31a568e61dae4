#pragma once
// "Client  Detail Printing": the client master by opening date, station, branch, sub-branch,
// group and code range, as a detail report or a simple list, viewed, printed as text or exported.

#include <QDialog>
#include <memory>

#include "masters/client_satellites/client_print.h"

namespace Ui {
class clntmstprint;
}

class clntmstprint : public QDialog {
    Q_OBJECT
public:
    explicit clntmstprint(QWidget* parent = nullptr);
    ~clntmstprint() override;

    static void open(QWidget* parent);

    // The report the filters ask for (showclient).
    common::ReportRequest showclient() const;
    bool View();
    bool DosPrint();
    bool Export();
    // False keeps View from opening the viewer (tests).
    static inline bool showViewer = true;

private:
    void codeLeft(class QLineEdit* box, bool copyToSecond);
    void fillSubBranches();
    void clientHelp();

    std::unique_ptr<Ui::clntmstprint> ui_;
};
