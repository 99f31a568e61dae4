#pragma once
// "Contracts Deletion": the contract notes of an exchange from a date on, or every custodial one.

#include <QWidget>
#include <memory>

namespace Ui {
class contdlt;
}

class contdlt : public QWidget {
    Q_OBJECT
public:
    explicit contdlt(QWidget* parent = nullptr);
    ~contdlt() override;

    static contdlt* open(QWidget* parent);

    void Delete();

private:
    std::unique_ptr<Ui::contdlt> ui_;
};
