#pragma once
// "Custodial Parameters": fourteen custodial fields of one client's row (registration numbers,
// decimals and rounding per market, STP export, STT and UCC code).

#include <QDialog>
#include <memory>

namespace Ui {
class CLNTMST_CUST;
}

class CLNTMST_CUST : public QDialog {
    Q_OBJECT
public:
    explicit CLNTMST_CUST(QWidget* parent = nullptr);
    ~CLNTMST_CUST() override;

    // From the client master: loads the client and shows the window modally; a code without a
    // client shows "Client Code does not exist" and the window does not open.
    static void openFor(QWidget* parent, const QString& code);

    // Loads the client of the code box; false (after the message) when there is no such client.
    bool PAR_CODE_LostFocus();
    void save();

private:
    std::unique_ptr<Ui::CLNTMST_CUST> ui_;
};
