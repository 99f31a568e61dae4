#pragma once
// "Closing Rate Import": one exchange price file of four kinds into the valuation prices. Off the
// menus (the main window's command shows it, modeless).

#include <QWidget>
#include <memory>

namespace Ui {
class SecPriceImp;
}

class SecPriceImp : public QWidget {
    Q_OBJECT
public:
    explicit SecPriceImp(QWidget* parent = nullptr);
    ~SecPriceImp() override;
    static SecPriceImp* open(QWidget* parent);

    // "&Proceed": the reader of the chosen kind, then the closing message.
    void Proceed();

private:
    std::unique_ptr<Ui::SecPriceImp> ui_;
};
