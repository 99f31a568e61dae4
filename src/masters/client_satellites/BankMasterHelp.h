#pragma once
// "Bank Master Help": picks a bank by a click on its code (or Enter on the row); the list narrows to the MICR numbers or names that begin with the search text, as typed.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class BankMasterHelp;
}

class BankMasterHelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit BankMasterHelp(QWidget* parent = nullptr);
    ~BankMasterHelp() override;

    // The opener of the table: {V_BANKCODE, V_BANKNAME, V_MICR} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString V_BANKCODE;  // out
    QString V_BANKNAME;  // out
    QString V_MICR;      // out

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::BankMasterHelp> ui_;
};
