#pragma once
// "Custodian Contract Note Printing": the custodian trades of a client and day numbered per
// contract and side, their contract note viewed, exported or printed, and the day's positions in
// a grid with their market value and charges.

#include <QWidget>
#include <memory>

namespace Ui {
class Contfo_Cust;
}

class Contfo_Cust : public QWidget {
    Q_OBJECT
public:
    explicit Contfo_Cust(QWidget* parent = nullptr);
    ~Contfo_Cust() override;
    static Contfo_Cust* open(QWidget* parent);

    void View();
    void Export();
    void DosPrint();
    void Show();

private:
    // The trade date and client must be filled; false (after the message) when one is not.
    bool checked();
    // Numbers the day's contracts and writes report.txt (42 lines a page, 15 characters an inch).
    void STTExport();

    std::unique_ptr<Ui::Contfo_Cust> ui_;
};
