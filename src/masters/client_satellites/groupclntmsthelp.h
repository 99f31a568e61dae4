#pragma once
// "Group Client Help": picks a group client; the list narrows to the names that begin with the search text.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class groupclntmsthelp;
}

class groupclntmsthelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit groupclntmsthelp(QWidget* parent = nullptr);
    ~groupclntmsthelp() override;

    // The opener of the table: {v_groupcd, v_groupnm} of the pick, or nothing.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString v_groupcd;  // out: group code
    QString v_groupnm;  // out: group name

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::groupclntmsthelp> ui_;
};
