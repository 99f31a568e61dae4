#pragma once
// "SP Detail": the day's SLB stock position per scrip in a grid with a title and two heading
// rows, exported to SPDetail<ddmmyyyy>.xls; its menus open the sheet and CDSL file imports.
// Nothing opens it but its name in the opener table.

#include <QWidget>
#include <memory>

#include "holdings/depository/stock_position.h"

namespace Ui {
class Sp_detail;
}

class Sp_detail : public QWidget {
    Q_OBJECT
public:
    explicit Sp_detail(QWidget* parent = nullptr);
    ~Sp_detail() override;
    static Sp_detail* open(QWidget* parent);

    // Rewrites the title and the settlement and expiry headings for the date in Text1, and shows
    // or hides the columns that depend on them.
    void setting();
    void Show();
    void Export();

private:
    void prepareGrid();
    void heading(int row, int column, const QString& text);
    depository::SpHeadings headings() const;

    std::unique_ptr<Ui::Sp_detail> ui_;
};
