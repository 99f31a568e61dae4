#pragma once
// "Sub Client A/c Help of Main Client": picks one of the depository accounts registered for a client.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class subclienthelp;
}

class subclienthelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit subclienthelp(QWidget* parent = nullptr);
    ~subclienthelp() override;

    // The opener of the table: {v_ISIN, V_Code} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString Client;  // in: the main client
    QString v_ISIN;  // out: participant id of the picked account
    QString V_Code;  // out: the client id at that participant

protected:
    void prepare() override;
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::subclienthelp> ui_;
};
