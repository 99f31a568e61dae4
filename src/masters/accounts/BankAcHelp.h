#pragma once
// "Bank Detail Help": the clients' bank accounts, searched by account number and narrowed to a
// client code; hands back `v_BkAcno` and `V_BkClient`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class BankAcHelp;
}

class BankAcHelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit BankAcHelp(QWidget* parent = nullptr);
    ~BankAcHelp() override;

    // Shows the picker modally with the inputs Client: its outputs (v_BkAcno, V_BkClient), or
    // nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString Client;                 // in: the client code the list is narrowed to
    QString v_BkAcno, V_BkClient;  // out

    void SHOWDETAIL() { refresh(); }

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;
    void prepare() override;
private:
    std::unique_ptr<Ui::BankAcHelp> ui_;
};
