#pragma once
// "Margin & Transaction Fee": the margins and transaction fees of the commodity exchanges per
// client or in common, per symbol or for all, in date ranges. Off the menus: the opener table
// shows it modeless.

#include <QDialog>
#include <memory>

#include "masters/brokerage/margin_fees.h"

namespace Ui {
class mgrtrnfee;
}

class mgrtrnfee : public QDialog {
    Q_OBJECT
public:
    explicit mgrtrnfee(QWidget* parent = nullptr);
    ~mgrtrnfee() override;

    static mgrtrnfee* open(QWidget* parent);

    void LoadRanges();
    void ShowRange();
    void NewSlab();
    void Save();
    void Delete();
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Empties the symbol, the new-range days and the five values.
    void ref();
    // The checks of Save and Delete; false after showing the refusal.
    bool Validate();
    bool common() const;
    brokerage::MarginKey key() const;
    void clientTypeChosen();
    void clientLeft();
    void pickClient();
    void pickSymbol();
    void resetExchange();

    std::unique_ptr<Ui::mgrtrnfee> ui_;
};
