#pragma once
// "Account Group" as a picker: the tree of groups; "&Select" hands back the chosen sub-group's
// description in GroupCd. It can also delete a sub-group.

#include <QDialog>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace Ui {
class grouphelp;
}

class grouphelp : public QDialog {
    Q_OBJECT
public:
    explicit grouphelp(QWidget* parent = nullptr);
    ~grouphelp() override;

    // Shows the picker modally: {GroupCd}, or nothing when it was left without a choice.
    static std::optional<QVariantMap> pick(QWidget* parent, const QVariantMap& inputs = {});

    QString GroupCd;  // out: the chosen sub-group's description

    void Select();
    void delgroup();
    void showgroup();

private:
    std::unique_ptr<Ui::grouphelp> ui_;
    bool mainChosen_ = false;
};
