#pragma once
// "Net Position": the client-wise net position as on a date or over a date range, viewed,
// exported, printed through the site's script or mailed per client.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/positions/net_position.h"

namespace Ui {
class conetpos;
}

class conetpos : public QWidget {
    Q_OBJECT
public:
    explicit conetpos(QWidget* parent = nullptr);
    ~conetpos() override;
    static conetpos* open(QWidget* parent);

    // What the controls say; the date-range report also fills the previous-close date and, on the
    // installations that want it, ticks the branch-wise report.
    positions::NetPositionFilter filter();
    // Refuses (and puts the focus on the price date) when a contract is priced twice that day.
    void checkClosingRates();
    // The report of the controls.
    common::ReportRequest NetPosFO();
    // Checks the prices and writes the report to the program folder: report.txt / report.pdf, or
    // the base name given. Returns the path.
    QString CONETPOS_EXPORT(const QString& baseName = {});

    void View();
    void Export();
    void DosPrint();
    void EMail();
    QString tradeTable() const { return tradeTable_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void wire();
    void wireBoxes();
    void wireTies();
    void leaveDateFrom();
    void leaveDateTo();
    void leaveClientFrom();
    void pickMultiClient();
    void clearSelection();

    std::unique_ptr<Ui::conetpos> ui_;
    QString tradeTable_ = QStringLiteral("SLBTRNMAST");
};
