#pragma once
// "Exposure & Portfolio Report": the clientwise portfolio viewed, exported, printed through the
// site's print script, or mailed to each client.

#include <QWidget>
#include <memory>

#include "reports/margin/portfolio.h"

namespace Ui {
class frmportfolio;
}

class frmportfolio : public QWidget {
    Q_OBJECT
public:
    explicit frmportfolio(QWidget* parent = nullptr);
    ~frmportfolio() override;
    static frmportfolio* open(QWidget* parent);

    reports::margin::PortfolioOptions options() const;
    void view();
    // report.txt in the program folder; returns its path.
    QString exportText();
    void email();
    // How EMAIL sends a file; empty: through the company's mail server, its settings read once a run.
    reports::margin::SendFile send;

private:
    std::unique_ptr<Ui::frmportfolio> ui_;
};
