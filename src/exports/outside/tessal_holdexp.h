#pragma once
// "Holding Valuation Export for Tessal": the clients' depository holdings for the live position
// product.

#include <QWidget>
#include <memory>

namespace Ui {
class tessal_holdexp;
}

class tessal_holdexp : public QWidget {
    Q_OBJECT
public:
    explicit tessal_holdexp(QWidget* parent = nullptr);
    ~tessal_holdexp() override;
    static tessal_holdexp* open(QWidget* parent);

    // "Export(F9)".
    void Export();

private:
    std::unique_ptr<Ui::tessal_holdexp> ui_;
};
