#pragma once
// "Bhav Copy From NSE": the day's closing prices from the exchanges' files, or their deletion.

#include <memory>

#include "common/window/import_window.h"
#include "masters/contracts/imports/price_imports.h"

namespace Ui {
class bhavcopyclosprice;
}

class bhavcopyclosprice : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit bhavcopyclosprice(QWidget* parent = nullptr);
    ~bhavcopyclosprice() override;

    // Opens the window in the main window's work area, or brings the open one to the front.
    static bhavcopyclosprice* open(QWidget* parent);

    // The default file name of the NSE contract file for the trade date.
    void SetImpPath();

protected:
    // The Import action (button "Import(F9)" and F9): the deletion of the day's prices, or the
    // import that the exchange, the file type and the options choose.
    void runImport(const std::function<void(qint64)>& progress) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void exchangeChosen();
    contracts::PriceImportRequest request() const;
    std::unique_ptr<Ui::bhavcopyclosprice> ui_;
};
