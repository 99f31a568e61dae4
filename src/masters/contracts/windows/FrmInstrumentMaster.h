#pragma once
// "Instrument Master ": one lot size per instrument type.

#include <QWidget>
#include <memory>

namespace Ui {
class FrmInstrumentMaster;
}

class FrmInstrumentMaster : public QWidget {
    Q_OBJECT
public:
    explicit FrmInstrumentMaster(QWidget* parent = nullptr);
    ~FrmInstrumentMaster() override;

    static FrmInstrumentMaster* open(QWidget* parent);

    void TypeLeft();
    // False when the lot size is above 1000: the focus then stays in the box.
    bool LotSizeLeft();
    void Save();

private:
    std::unique_ptr<Ui::FrmInstrumentMaster> ui_;
};
