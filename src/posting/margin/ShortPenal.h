#pragma once
// "ShortFall Penality": the exchange's shortfall penalty file of a trade date into the ledger.

#include <QWidget>
#include <memory>

namespace Ui {
class ShortPenal;
}

class ShortPenal : public QWidget {
    Q_OBJECT
public:
    explicit ShortPenal(QWidget* parent = nullptr);
    ~ShortPenal() override;
    static ShortPenal* open(QWidget* parent);

private:
    std::unique_ptr<Ui::ShortPenal> ui_;
};
