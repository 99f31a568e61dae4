#pragma once
// "Client Master Checking": the brokerage, tax, contract, stamp-duty, STT and demat switches of
// the clients opened in a period, one read-only row per client.

#include <QWidget>
#include <memory>

namespace Ui {
class CLNTMST_CHECK;
}

class CLNTMST_CHECK : public QWidget {
    Q_OBJECT
public:
    explicit CLNTMST_CHECK(QWidget* parent = nullptr);
    ~CLNTMST_CHECK() override;

    static void open(QWidget* parent);

    void show_();  // "Show(F8)"

private:
    std::unique_ptr<Ui::CLNTMST_CHECK> ui_;
};
