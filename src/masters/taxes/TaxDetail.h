#pragma once
// "Tax Detail": narration, control accounts, round-off, on-expiry and GST flags of each exchange
// and tax type. Shown modally from the tax master's "&Tax Detail" menu.

#include <QDialog>
#include <memory>

namespace Ui {
class TaxDetail;
}

class TaxDetail : public QDialog {
    Q_OBJECT
public:
    explicit TaxDetail(QWidget* parent = nullptr);
    ~TaxDetail() override;

    static void open(QWidget* parent);

    void Save();
    // Exchange FO and tax type TAX1, as on opening.
    void Refresh();

private:
    void taxTypeChosen();
    void checkControlAccount();

    std::unique_ptr<Ui::TaxDetail> ui_;
};
