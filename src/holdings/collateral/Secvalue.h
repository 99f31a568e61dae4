#pragma once
// "Stock Valuation Report": the clients' collateral holdings as on a date or moved within a
// range, valued at the valuation prices or the settlement's closing rates, in four report kinds;
// in range mode also the day's pledge charges posting. Off the menus (the main window's command
// shows it, modeless).

#include <QWidget>
#include <memory>

#include "holdings/collateral/valuation.h"

namespace Ui {
class Secvalue;
}

class Secvalue : public QWidget {
    Q_OBJECT
public:
    explicit Secvalue(QWidget* parent = nullptr);
    ~Secvalue() override;
    static Secvalue* open(QWidget* parent);

    // The report of the window's criteria.
    common::ReportRequest showstockval() const;
    void View();
    // report.txt in the program folder; returns its path.
    QString stockval_export();
    void DosPrint();
    void Posting();
    void Deletion();

private:
    void setMode(bool asOn);
    std::unique_ptr<Ui::Secvalue> ui_;
};
