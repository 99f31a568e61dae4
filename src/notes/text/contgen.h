#pragma once
// "Contract Note": the older numbering of one trade date, a number per trade in the day's series.

#include <QWidget>
#include <memory>

namespace Ui {
class contgen;
}

class contgen : public QWidget {
    Q_OBJECT
public:
    explicit contgen(QWidget* parent = nullptr);
    ~contgen() override;
    static contgen* open(QWidget* parent);

    // "Gen./&View": numbers the day, then "Done".
    void Generate();

private:
    std::unique_ptr<Ui::contgen> ui_;
};
