#pragma once
// "Security Valuation Report": the deposit ledger's holdings of a date range valued at the
// valuation prices, client-wise or scrip-wise, viewed or written to report.txt. Nothing opens it
// but its name in the opener table.

#include <QWidget>
#include <memory>

#include "holdings/collateral/valuation.h"

namespace Ui {
class secvalrep;
}

class secvalrep : public QWidget {
    Q_OBJECT
public:
    explicit secvalrep(QWidget* parent = nullptr);
    ~secvalrep() override;
    static secvalrep* open(QWidget* parent);

    // The report of the boxes (the statement of RPTCLNTSCRIPVALUE or rptscripclntval).
    common::ReportRequest showval() const;
    void View();
    // "&Print" and "E&xport": report.txt in the program folder; returns its path.
    QString valexport();

private:
    std::unique_ptr<Ui::secvalrep> ui_;
};
