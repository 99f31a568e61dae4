#pragma once
// "Variance Updation": the value-at-risk file and the list of valid margin scrips, imported into
// the scrip master's collateral percentages. Shown modally from the scrip master.

#include <QDialog>
#include <memory>

namespace Ui {
class varimp;
}

class varimp : public QDialog {
    Q_OBJECT
public:
    explicit varimp(QWidget* parent = nullptr);
    ~varimp() override;
    static void showModal(QWidget* parent);

    void Import();
    void ImportScrips();

private:
    std::unique_ptr<Ui::varimp> ui_;
};
