#pragma once
// "Client Margin Detail": every client's margin value of a symbol, the largest first; a click on
// a client code shows its SPAN margin detail.

#include <QWidget>
#include <memory>

namespace Ui {
class clmargdet;
}

class clmargdet : public QWidget {
    Q_OBJECT
public:
    explicit clmargdet(QWidget* parent = nullptr, const QString& symbol = {});
    ~clmargdet() override;
    static void open(QWidget* parent, const QString& symbol = {});

    void fill();
    // The client and symbol of the row last clicked in its code column.
    QString clnt, sym;

private:
    void cellClicked(int row, int column);
    std::unique_ptr<Ui::clmargdet> ui_;
};
