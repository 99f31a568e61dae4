#pragma once
// "DPPOA Detail": one client's holdings under power of attorney in the depository databases,
// valued, totalled and exported to DPPOA_Detail.xls. Opened through the opener table with its
// inputs (the client, the two link names, the two settlements and the illiquid choice).

#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "holdings/depository/poa_holdings.h"

namespace Ui {
class DPPOA_detail;
}

class DPPOA_detail : public QWidget {
    Q_OBJECT
public:
    explicit DPPOA_detail(const depository::PoaInputs& inputs, QWidget* parent = nullptr);
    ~DPPOA_detail() override;
    // Inputs by name: client, DP_LINK, DPC_LINK, nseSettlement, bseSettlement, leaveOutIlliquid.
    static DPPOA_detail* open(QWidget* parent, const QVariantMap& inputs);
    static depository::PoaInputs inputsOf(const QVariantMap& inputs);

    // Reads the holdings and fills the list, then the total.
    void SHOWDETAIL();
    // The total of "Holding Value" over the rows with a code.
    void ShowTotal();
    void Export();

private:
    std::unique_ptr<Ui::DPPOA_detail> ui_;
    depository::PoaInputs inputs_;
};
