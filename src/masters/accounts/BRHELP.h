#pragma once
// "Branch List": the branches; a click in the narrow first column hands back the code in
// `v_brcode`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class BRHELP;
}

class BRHELP : public kit::PickDialog {
    Q_OBJECT
public:
    explicit BRHELP(QWidget* parent = nullptr);
    ~BRHELP() override;

    // Shows the picker modally: its outputs (v_brcode), or
    // nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString v_brcode;  // out

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;

private:
    std::unique_ptr<Ui::BRHELP> ui_;
};
