#pragma once
// "Branch Help ": the branches; hands back the chosen branch code in `branch`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class branchhelp;
}

class branchhelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit branchhelp(QWidget* parent = nullptr);
    ~branchhelp() override;

    // Shows the picker modally: its outputs (branch), or
    // nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString branch;  // out

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::branchhelp> ui_;
};
