#pragma once
// "Client Transfer Utility": one client of the session database copied into the segment databases
// that the registry names. Its load opens the segment connections and brings the client masters up
// to date; Transfer copies the client. Opened modally from the client master.

#include <QDialog>
#include <memory>

#include "exports/transfer/client_transfer.h"

namespace Ui {
class FRMCLIENTTRANS;
}

class FRMCLIENTTRANS : public QDialog {
    Q_OBJECT
public:
    explicit FRMCLIENTTRANS(QWidget* parent = nullptr);
    ~FRMCLIENTTRANS() override;

    static void open(QWidget* parent);

    void Text4_LostFocus();  // the client check
    void Command2_Click();   // Transfer

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void say(const transfer::Message& m);

    std::unique_ptr<Ui::FRMCLIENTTRANS> ui_;
    transfer::Connections cons_;
    bool closing_ = false;
};
