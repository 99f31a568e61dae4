#pragma once
// "Bhav Copy From NSE": the day's closing prices from the exchanges' files, or their deletion.

#include <QWidget>
#include <memory>

#include "masters/contracts/imports/price_imports.h"

class QMdiArea;
namespace Ui {
class bhavcopyclosprice;
}

class bhavcopyclosprice : public QWidget {
    Q_OBJECT
public:
    explicit bhavcopyclosprice(QWidget* parent = nullptr);
    ~bhavcopyclosprice() override;

    // Opens the window in the main window's area, or brings the open one to the front.
    static void open(QMdiArea* area);

    // The Import action (button "Import(F9)" and F9).
    void Import();
    // The default file name of the NSE contract file for the trade date.
    void SetImpPath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void exchangeChosen();
    contracts::PriceImportRequest request() const;
    std::unique_ptr<Ui::bhavcopyclosprice> ui_;
};
