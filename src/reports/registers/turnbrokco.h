#pragma once
// "Turnover Brokerage Report": the turnover and brokerage of the clients' trades over a period,
// in the main grid with its totals row (or a grid option's grid, or the custodian grid), in the
// report viewer, through report.txt, and as three Excel files.

#include <QWidget>
#include <memory>

#include "common/output/report_output.h"
#include "reports/registers/register_outputs.h"
#include "reports/registers/register_queries.h"

class QAction;
class QTableWidget;

namespace Ui {
class turnbrokco;
}

class turnbrokco : public QWidget {
    Q_OBJECT
public:
    explicit turnbrokco(QWidget* parent = nullptr);
    ~turnbrokco() override;
    // Modal from the menu item; modeless from the main window's command.
    static void openModal(QWidget* parent);
    static turnbrokco* open(QWidget* parent);

    // The fields and options as they stand; refused when a date box holds no date.
    reports::TurnoverFilter filter() const;
    // The report of the fields (statement, layout TRBrokFO, paper 14 7/8 x 11 in).
    common::ReportRequest showfoturnbrok() const;
    // The report as paginated text into report.txt.
    void turnbrok_export();
    // The grid procedures of Show and the totals row.
    void DateClientSymbolWise_zavro();
    void foturnbrok();
    void foturnbrok_expiry();
    void foturn_cust();
    void ShowGridTotal();

    void Show();
    void View();
    void DosPrint();
    void Export();
    // The three Excel files; returns what happened to each, as shown.
    QStringList ExportExcel();

    // The source-table name the last query procedure chose.
    QString sourceTable() const { return sourceTable_; }
    QString priceColumn() const { return priceColumn_; }

private:
    void wire();
    void load();
    void leaveDateFrom();
    bool leaveClientFrom();
    bool leaveClientTo();
    // Writes rows into fp: the headers, the exact values (shown with 2 decimals from column 4 to
    // 12) and the exact value behind each number cell.
    void fillMain(const QStringList& headers, const QList<reports::GridRow>& rows);
    // Runs the statement once into the hidden Excel copy and returns its rows.
    report::Data runWithCopy(const reports::SqlStatement& s);
    // Runs the statement once and returns its rows.
    static report::Data run(const reports::SqlStatement& s);

    std::unique_ptr<Ui::turnbrokco> ui_;
    QAction* full_ = nullptr;
    QString sourceTable_ = QStringLiteral("SLBTRNMAST");
    QString priceColumn_ = QStringLiteral("tradeprice");
};
