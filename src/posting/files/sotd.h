#pragma once
// "SOTD Import": the SLB obligation file of a position date, and the tally of the open SLB
// trades, the obligation file and the NSE margin file, with its Excel export.

#include <QDate>
#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class sotd;
}
class QToolButton;

class sotd : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit sotd(QWidget* parent = nullptr);
    ~sotd() override;
    static sotd* open(QWidget* parent);

    // "Show": the tally of the date into the grid.
    void Show();
    // A click on the picture: the grid's tally as an Excel file, opened afterwards.
    void Export();

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::sotd> ui_;
    QToolButton* picture_ = nullptr;
    QDate shown_;  // the date of the tally in the grid
};
