#pragma once
// "F&O Trade Import Settings": the member codes, pro account and brokerage-on-import flag
// of one exchange.

#include <QDialog>
#include <memory>

#include "params/small_params.h"

namespace Ui {
class TradeImp_Settings;
}

class TradeImp_Settings : public QDialog {
    Q_OBJECT
public:
    explicit TradeImp_Settings(QWidget* parent = nullptr);
    ~TradeImp_Settings() override;

    void LoadSettings();
    void Command1_Click();

private:
    params::Values shown() const;

    std::unique_ptr<Ui::TradeImp_Settings> ui_;
    params::Values loaded_;
    QString loadedExchange_;
};
