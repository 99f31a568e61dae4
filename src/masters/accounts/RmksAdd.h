#pragma once
// "Remarks Details": the remark lines of one account, edited in a grid and saved as a whole.

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class RmksAdd;
}

class RmksAdd : public QDialog {
    Q_OBJECT
public:
    RmksAdd(QWidget* parent, const QString& accountCode);
    ~RmksAdd() override;
    // Modal, on the account the capital-market account head window hands over (CLIENTCODE).
    static void open(QWidget* parent, const QString& accountCode);

    void AddRows();
    void Save();
    QStringList lines() const;

private:
    std::unique_ptr<Ui::RmksAdd> ui_;
};
