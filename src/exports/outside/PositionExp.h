#pragma once
// "Position Export for Tessal": the open positions of one exchange as of a date, valued at the
// closing prices of a second date, into nse.txt for the live position product.

#include <QWidget>
#include <memory>

namespace Ui {
class PositionExp;
}

class PositionExp : public QWidget {
    Q_OBJECT
public:
    explicit PositionExp(QWidget* parent = nullptr);
    ~PositionExp() override;
    static PositionExp* open(QWidget* parent);

    // "Make File".
    void MakeFile();

private:
    std::unique_ptr<Ui::PositionExp> ui_;
};
