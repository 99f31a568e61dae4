#pragma once
// "Summary Table Creation": rebuilds the whole trade summary table from the trade book. The
// exchange, client and date boxes are shown but the rebuild reads none of them.

#include <QWidget>
#include <memory>

namespace Ui {
class Summ_TableCr;
}

class Summ_TableCr : public QWidget {
    Q_OBJECT
public:
    explicit Summ_TableCr(QWidget* parent = nullptr);
    ~Summ_TableCr() override;

    static Summ_TableCr* open(QWidget* parent);

    void Generate_Click();

private:
    std::unique_ptr<Ui::Summ_TableCr> ui_;
};
