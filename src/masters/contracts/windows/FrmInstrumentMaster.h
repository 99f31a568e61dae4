#pragma once
// "Instrument Master ": one lot size per instrument type.

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class FrmInstrumentMaster;
}

class FrmInstrumentMaster : public QDialog {
    Q_OBJECT
public:
    explicit FrmInstrumentMaster(QWidget* parent = nullptr);
    ~FrmInstrumentMaster() override;

    static FrmInstrumentMaster* open(QWidget* parent);

    void TypeLeft();
    // False when the lot size is above 1000: the focus then stays in the box.
    bool LotSizeLeft();
    void Save();

    Ui::FrmInstrumentMaster* form() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::FrmInstrumentMaster> ui_;
    static QPointer<FrmInstrumentMaster> open_;
};
