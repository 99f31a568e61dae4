#pragma once
// "Contract Note Parameters": signatories, addresses and the compliance officer printed on
// contract notes and memos, common to all exchanges.

#include <QDialog>
#include <memory>

#include "params/small_params.h"

namespace Ui {
class ContPARA;
}

class ContPARA : public QDialog {
    Q_OBJECT
public:
    explicit ContPARA(QWidget* parent = nullptr);
    ~ContPARA() override;

    // Shows the window modally, as the confirmation memo and custodian contract-note windows open it.
    static void open(QWidget* parent);

    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    params::Values shown() const;

    std::unique_ptr<Ui::ContPARA> ui_;
    params::Values loaded_;
    bool loadedOk_ = false;
};
