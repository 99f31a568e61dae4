#pragma once
// "Adhoc Charge Master": the fixed brokerage and charges of a client, or of the common default
// behind the administrator's password, per charge type and validity range.

#include <QDialog>
#include <memory>

#include "masters/brokerage/fixed_charges.h"

namespace Ui {
class Adhocmst;
}

class Adhocmst : public QDialog {
    Q_OBJECT
public:
    explicit Adhocmst(QWidget* parent = nullptr);
    ~Adhocmst() override;

    static void open(QWidget* parent);

    void Save();
    void Refresh();
    void Delete();
    void NewSlab();
    void LoadRanges();
    void ShowRange();

private:
    QString client() const;
    QString type() const;
    void typeLeft();
    void clientLeft();
    brokerage::ChargeValues gridValues() const;
    void showValues(const brokerage::ChargeValues& v);

    std::unique_ptr<Ui::Adhocmst> ui_;
};
