#pragma once
// "Transaction Deletion": the imported or typed trades of an exchange and trade date, of one
// contract and one client when chosen, deleted from the trade books.

#include <QWidget>
#include <memory>

namespace Ui {
class trxndlt;
}

class trxndlt : public QWidget {
    Q_OBJECT
public:
    explicit trxndlt(QWidget* parent = nullptr);
    ~trxndlt() override;

    static trxndlt* open(QWidget* parent);

    void Delete();

private:
    std::unique_ptr<Ui::trxndlt> ui_;
};
