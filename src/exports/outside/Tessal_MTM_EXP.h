#pragma once
// "MTM % Import" (it writes a file): the lot size and MTM percent of every instrument for the
// live position product.

#include <QWidget>
#include <memory>

namespace Ui {
class Tessal_MTM_EXP;
}

class Tessal_MTM_EXP : public QWidget {
    Q_OBJECT
public:
    explicit Tessal_MTM_EXP(QWidget* parent = nullptr);
    ~Tessal_MTM_EXP() override;
    static Tessal_MTM_EXP* open(QWidget* parent);

    // "E&xport".
    void Export();

private:
    std::unique_ptr<Ui::Tessal_MTM_EXP> ui_;
};
