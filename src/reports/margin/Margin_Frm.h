#pragma once
// "Margin Detail Date Wise": the exchange's daily client margins of a date range with deposits and
// shortfall, exported as an Excel sheet.

#include <QWidget>
#include <memory>

namespace Ui {
class Margin_Frm;
}

class Margin_Frm : public QWidget {
    Q_OBJECT
public:
    explicit Margin_Frm(QWidget* parent = nullptr);
    ~Margin_Frm() override;
    static Margin_Frm* open(QWidget* parent);

    void Show();
    // Writes Margin_Detail.xls in the program folder; returns its path.
    QString Export();

private:
    std::unique_ptr<Ui::Margin_Frm> ui_;
};
