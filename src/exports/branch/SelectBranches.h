#pragma once
// "Select Branches for Batch Export": one row per branch group of the branch master, each ticked
// at opening; "Select(F9)" hands back the ticked codes in grid order.

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class SelectBranches;
}

class SelectBranches : public QDialog {
    Q_OBJECT
public:
    explicit SelectBranches(const QStringList& groups, QWidget* parent = nullptr);
    ~SelectBranches() override;

    // The ticked codes, or nothing when the picker was cancelled.
    static std::optional<QStringList> pick(QWidget* parent);

    QStringList ticked() const;

private:
    std::unique_ptr<Ui::SelectBranches> ui_;
};
