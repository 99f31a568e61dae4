#pragma once
// "Adjustment on F&O COntracts": closes the open positions in the contracts of one symbol and
// exchange on the effective date and reopens them on the ex date, restated by the operator's
// factors, or removes that adjustment again.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class FOAdjustment : public QWidget {
    Q_OBJECT
public:
    explicit FOAdjustment(QWidget* parent = nullptr);

    // Shown modelessly, one at a time.
    static FOAdjustment* open(QWidget* parent);

    // Proceed(F9): the adjustment, or its removal with "Cancel Transfer" ticked.
    void proceed();

private:
    void load();

    QLineEdit *effective_, *exDate_, *priceFactor_, *qtyFactor_, *oldLot_, *newLot_;
    QComboBox *priceOp_, *qtyOp_, *symbol_, *exchange_;
    QCheckBox* cancel_;
    QPushButton *proceed_, *exit_;
};
