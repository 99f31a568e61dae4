#pragma once
// "Stock Detail": the commodity stock position, its mismatch list or one symbol's movements up to
// a date, viewed in the window, exported as report.txt or printed through the site's script.

#include <memory>

#include <QWidget>

#include "posting/files/stock_position.h"

namespace Ui {
class stkpos;
}

class stkpos : public QWidget {
    Q_OBJECT
public:
    explicit stkpos(QWidget* parent = nullptr);
    ~stkpos() override;
    static stkpos* open(QWidget* parent);

    void View();
    // Writes report.txt (60 lines a page, 12 characters per inch); returns its path.
    QString stock_export();
    void DosPrint();

private:
    posting::StockRequest request() const;
    std::unique_ptr<Ui::stkpos> ui_;
};
