#pragma once
// "Tax Master": the rates of the levies and charges by exchange, tax type, code and period.

#include <QWidget>
#include <memory>

namespace Ui {
class TaxMaster;
}

class TaxMaster : public QWidget {
    Q_OBJECT
public:
    explicit TaxMaster(QWidget* parent = nullptr);
    ~TaxMaster() override;

    // From the main menu: opens the window, or brings the open one to the front.
    static TaxMaster* open(QWidget* parent);

    // True when the fields may be saved (the first failed check shows its message).
    bool Validate();
    void Save();
    void Delete();
    void Refresh();

private:
    void taxTypeChosen();
    void codeKindChosen();
    void fillDateRange();
    void loadPeriod();
    void newPeriod();
    void pickCode();
    void checkCode();
    void showDetail();
    QString pickerName() const;

    std::unique_ptr<Ui::TaxMaster> ui_;
    QString codeType_ = QStringLiteral("CLIENT");
};
