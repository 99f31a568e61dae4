#pragma once
// "Closing File Rate Import": the PD price file into the settlement's closing rates and the
// valuation prices. Nothing opens it but its name in the opener table.

#include <QWidget>
#include <memory>

namespace Ui {
class FrmClosingPrice;
}

class FrmClosingPrice : public QWidget {
    Q_OBJECT
public:
    explicit FrmClosingPrice(QWidget* parent = nullptr);
    ~FrmClosingPrice() override;
    static FrmClosingPrice* open(QWidget* parent);

    // "&Import" with the file type "PD"; any other type does nothing.
    void pdimport();

private:
    std::unique_ptr<Ui::FrmClosingPrice> ui_;
};
