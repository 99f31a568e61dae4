#pragma once
// "STT Calculation": rebuilds the STT statement of a trade date and exchange on its own, while
// its STT is not posted and the date not locked. No menu opens it.

#include <QWidget>
#include <memory>

namespace Ui {
class SttCalculation;
}

class SttCalculation : public QWidget {
    Q_OBJECT
public:
    explicit SttCalculation(QWidget* parent = nullptr);
    ~SttCalculation() override;

    static SttCalculation* open(QWidget* parent);

    void Proceed();

private:
    void checkBroker(QLineEdit* box);

    std::unique_ptr<Ui::SttCalculation> ui_;
};
