#pragma once
// "F&O Symbol Change": the trades of an exchange under an old symbol moved to a new one.

#include <QWidget>
#include <memory>

namespace Ui {
class FOSymbolChng;
}

class FOSymbolChng : public QWidget {
    Q_OBJECT
public:
    explicit FOSymbolChng(QWidget* parent = nullptr);
    ~FOSymbolChng() override;

    static FOSymbolChng* open(QWidget* parent);

    void Change();

private:
    std::unique_ptr<Ui::FOSymbolChng> ui_;
};
