#pragma once
// "Other Account Help": the ledger accounts that are not clients, by name or by group; hands
// back the chosen account in `ACCODE` and `ACDES`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class Otherachelp;
}

class Otherachelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit Otherachelp(QWidget* parent = nullptr);
    ~Otherachelp() override;

    // Shows the picker modally: its outputs (ACCODE, ACDES), or
    // nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString ACCODE, ACDES;  // out

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;
    void prepare() override;
private:
    std::unique_ptr<Ui::Otherachelp> ui_;
    bool byGroup_ = false;
};
