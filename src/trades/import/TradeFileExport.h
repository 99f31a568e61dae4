#pragma once
// "Trade File Export": the trades of a day and exchange written as a comma-separated trade file in
// the exchange's derivatives layout. No menu opens it.

#include <QWidget>
#include <memory>

namespace Ui {
class TradeFileExport;
}

class TradeFileExport : public QWidget {
    Q_OBJECT
public:
    explicit TradeFileExport(QWidget* parent = nullptr);
    ~TradeFileExport() override;

    static TradeFileExport* open(QWidget* parent);

    void Export();

private:
    std::unique_ptr<Ui::TradeFileExport> ui_;
};
