#pragma once
// "Trade Import (BSEFO)" (menu "Trade Import (BSE-SLB)"): the BSE SLB trade file of a day into the
// staging table, validated, transferred into the trade book and, when ticked, priced.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class FrmFAndOTradeImportBseFo;
}

class FrmFAndOTradeImportBseFo : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit FrmFAndOTradeImportBseFo(QWidget* parent = nullptr);
    ~FrmFAndOTradeImportBseFo() override;

    static FrmFAndOTradeImportBseFo* open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    // The exchange's codes and its brokerage-on-import flag into the boxes.
    void exchangePicked();

    std::unique_ptr<Ui::FrmFAndOTradeImportBseFo> ui_;
};
