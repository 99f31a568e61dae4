#pragma once
// "Import of Transaction File": the transaction file of one of the broker's beneficiary accounts
// into the depository transaction table. No menu item opens it; the opener table does.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class FrmTransactionFile;
}

class FrmTransactionFile : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit FrmTransactionFile(QWidget* parent = nullptr);
    ~FrmTransactionFile() override;
    static void open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::FrmTransactionFile> ui_;
};
