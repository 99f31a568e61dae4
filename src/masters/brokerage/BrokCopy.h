#pragma once
// "Brokerage Copy": the slabs of one client on one exchange copied to a client without slabs there.

#include <QDialog>
#include <memory>

namespace Ui {
class BrokCopy;
}

class BrokCopy : public QDialog {
    Q_OBJECT
public:
    explicit BrokCopy(QWidget* parent = nullptr);
    ~BrokCopy() override;

    // Modal, empty.
    static void open(QWidget* parent);
    void Save();

private:
    std::unique_ptr<Ui::BrokCopy> ui_;
};
