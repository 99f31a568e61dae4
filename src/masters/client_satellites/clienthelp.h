#pragma once
// "Client Help": the common look-up of ledger accounts. The operator narrows at most 50 accounts
// by the start of a code, name or other column, a branch, and clients or other accounts; a click
// or Enter on a row picks it.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class clienthelp;
}

class clienthelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit clienthelp(QWidget* parent = nullptr);
    ~clienthelp() override;

    // The opener of the table: {Client, v_name} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString Client;  // out: code of the picked account
    QString v_name;  // out: its name

    // Lists the accounts for the controls as they are.
    void showclient() { refresh(); }

protected:
    void prepare() override;
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::clienthelp> ui_;
};
