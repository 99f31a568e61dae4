#pragma once
// "Account Code Help": every account, clients included, searched by name and sorted by the
// "Short On" entry; hands back the chosen account in `clientid` and `clientname`.

#include <QVariantMap>
#include <memory>
#include <optional>

#include "common/window/pick_dialog.h"

namespace Ui {
class FrmAccountCodeHelp;
}

class FrmAccountCodeHelp : public kit::PickDialog {
    Q_OBJECT
public:
    explicit FrmAccountCodeHelp(QWidget* parent = nullptr);
    ~FrmAccountCodeHelp() override;

    // Shows the picker modally: its outputs (clientid, clientname), or
    // nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString clientid, clientname;  // out

    // The list for the search and the sort chosen (FillGrid shows it).
    kit::PickList MAKEQRY() const;
    void FillGrid() { refresh(); }

protected:
    kit::PickList list(const QString* search) override;
    void take(int row) override;
    void prepare() override;
private:
    std::unique_ptr<Ui::FrmAccountCodeHelp> ui_;
};
