#pragma once
// "Reverse Trade Generate" (menu "Reverse Sauda Generate"): transfers the staged trades of one
// exchange and trade date into the trade book when the import did not.

#include <QWidget>
#include <memory>

namespace Ui {
class ReverseTradeGenerate;
}

class ReverseTradeGenerate : public QWidget {
    Q_OBJECT
public:
    explicit ReverseTradeGenerate(QWidget* parent = nullptr);
    ~ReverseTradeGenerate() override;

    static ReverseTradeGenerate* open(QWidget* parent);

    void Proceed();

private:
    // The exchange's clearing and trading member ids into Broker Code and Member Id.
    void exchangePicked();
    void brokerCodeLeft();
    void brokerHelp();

    std::unique_ptr<Ui::ReverseTradeGenerate> ui_;
};
