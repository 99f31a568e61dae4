#pragma once
// "Brokerage Master(Capital)": the capital-market slabs of a client or of the common default, six
// cells per station and date range.

#include <QDialog>
#include <memory>

#include "masters/brokerage/capital_slabs.h"

class QLineEdit;

namespace Ui {
class BrokmstNew;
}

class BrokmstNew : public QDialog {
    Q_OBJECT
public:
    explicit BrokmstNew(QWidget* parent = nullptr);
    ~BrokmstNew() override;

    static BrokmstNew* open(QWidget* parent);
    // Opened on a client (a new one just saved): its code and name taken up as if typed.
    static BrokmstNew* openForClient(QWidget* parent, const QString& code, const QString& name);

    void LoadRanges();
    void ShowRange();
    void NewRange();
    void Save();
    void Refresh();

private:
    QLineEdit* fixedBox(int cell) const;
    QLineEdit* minBox(int cell) const;
    void chooseStation();
    void leaveNewFrom();
    void cancelNewRange();

    std::unique_ptr<Ui::BrokmstNew> ui_;
};
