#pragma once
// "Data Export Parameters For Branch": the branch export's database path, folder and
// database name.

#include <QDialog>
#include <memory>

#include "params/small_params.h"

namespace Ui {
class brexpparam;
}

class brexpparam : public QDialog {
    Q_OBJECT
public:
    explicit brexpparam(QWidget* parent = nullptr);
    ~brexpparam() override;

    void Command1_Click();

private:
    params::Values shown() const;

    std::unique_ptr<Ui::brexpparam> ui_;
    params::Values loaded_;
};
