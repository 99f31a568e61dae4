#pragma once
// "Settlement Query": the settlements newest first, narrowed by the start of a number; a chosen
// row sets the schedule window's station, type and number.

#include <QDialog>
#include <memory>

namespace Ui {
class settq;
}

class settqq;

class settq : public QDialog {
    Q_OBJECT
public:
    explicit settq(settqq* schedule);
    ~settq() override;

    // Hands the settlement of the grid row back to the schedule window and closes.
    void choose(int row);
    void Refresh();

    Ui::settq* form() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void list(const QString& prefix);

    std::unique_ptr<Ui::settq> ui_;
    settqq* schedule_;
};
