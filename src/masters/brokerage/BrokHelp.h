#pragma once
// "Brokerage List": the client slabs of the codes that begin with a text; a pick hands the row's
// client back in v_client. The report Cl_Brok shows every client slab and prints through the
// site's print script. Nothing opens it.

#include <QDialog>
#include <memory>

#include "common/output/report_output.h"

namespace Ui {
class BrokHelp;
}
namespace report {
class Viewer;
}

class BrokHelp : public QDialog {
    Q_OBJECT
public:
    explicit BrokHelp(QWidget* parent = nullptr);
    ~BrokHelp() override;

    // Modal; the client picked, or what v_client held before.
    static QString pick(QWidget* parent);

    void List();
    void Show();
    void DosPrint();
    // Takes the row's client and closes.
    void choose(int row);

    QString v_client;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::unique_ptr<Ui::BrokHelp> ui_;
    report::Viewer* viewer_ = nullptr;
    common::ReportRequest built_;
};
