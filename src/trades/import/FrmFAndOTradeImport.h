#pragma once
// "Trade Import" (menu "Trade Import (SLB)"): the day's exchange trade file into the staging
// table, validated and, when the exchange asks for it, transferred into the trade book.

#include <QDate>
#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class FrmFAndOTradeImport;
}

class FrmFAndOTradeImport : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit FrmFAndOTradeImport(QWidget* parent = nullptr);
    ~FrmFAndOTradeImport() override;

    static FrmFAndOTradeImport* open(QWidget* parent);

    // With "FTP File" chosen, File Name becomes the exchange-file folder's file of the trade date.
    void SetImpPath();

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    void tradeDateLeft();
    void proCodeLeft();
    void brokerCodeLeft();
    void brokerHelp();
    void showReverseSettlements(const QDate& day);

    std::unique_ptr<Ui::FrmFAndOTradeImport> ui_;
    QDate dateShown_;  // the date whose settlements and file the boxes show
};
