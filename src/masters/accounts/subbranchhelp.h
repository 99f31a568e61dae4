#pragma once
// "Sub Branch Help ": the sub-branches of a branch (every one when no branch is given); hands
// back the chosen code in `SUBbranch`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class subbranchhelp;
}

class subbranchhelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit subbranchhelp(QWidget* parent = nullptr);
    ~subbranchhelp() override;

    // Shows the picker modally with the inputs branch: its outputs (SUBbranch), or
    // nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString branch;     // in: the branch whose sub-branches are listed
    QString SUBbranch;  // out

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::subbranchhelp> ui_;
};
