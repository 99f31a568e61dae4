#pragma once
// "Trade Confirmation": the clients' trades of a date range, before or after their transfer,
// viewed, exported, printed through the site's script or mailed per client.

#include <QWidget>
#include <memory>

#include "reports/positions/trade_confirmation.h"

namespace Ui {
class COCONF;
}

class COCONF : public QWidget {
    Q_OBJECT
public:
    explicit COCONF(QWidget* parent = nullptr);
    ~COCONF() override;
    static COCONF* open(QWidget* parent);

    // What the controls say, the trade table taken from the transfer boxes as they stand.
    positions::ConfirmationFilter filter();
    QString tradeTable() const { return tradeTable_; }

    void View();
    void Export();
    void DosPrint();
    void EMail();

private:
    void load();
    void wire();
    void wireBoxes();
    void wireTransferBoxes();
    void leaveClient();

    std::unique_ptr<Ui::COCONF> ui_;
    QString tradeTable_ = QStringLiteral("SLBTRNMAST");
};
