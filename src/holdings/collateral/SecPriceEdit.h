#pragma once
// "Security Rates": the valuation prices in a grid, typed or changed and saved back as the whole
// price set. Off the menus (the main window's command shows it, modeless).

#include <QWidget>
#include <memory>

namespace Ui {
class SecPriceEdit;
}

class SecPriceEdit : public QWidget {
    Q_OBJECT
public:
    explicit SecPriceEdit(QWidget* parent = nullptr);
    ~SecPriceEdit() override;
    static SecPriceEdit* open(QWidget* parent);

    void Show();
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::SecPriceEdit> ui_;
    bool shown_ = false;  // a Save replaces the table only with a grid that Show filled
};
