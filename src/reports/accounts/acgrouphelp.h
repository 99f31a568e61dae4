#pragma once
// "Account Group Help": the account-group codes; a click on a row hands the code back in `group`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class acgrouphelp;
}

class acgrouphelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit acgrouphelp(QWidget* parent = nullptr);
    ~acgrouphelp() override;

    // Shows the picker modally: {group} of the pick, or nothing when it was left without one.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString group;  // out

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::acgrouphelp> ui_;
};
