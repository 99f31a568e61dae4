#pragma once
// "Import of Transaction File (DPC9)": a CDSL statement file into the depository transaction and
// holding tables, with a dated copy of the holdings when asked. Opened modally from the stock
// position window.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class FrmTransactionFile_CDSL;
}

class FrmTransactionFile_CDSL : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit FrmTransactionFile_CDSL(QWidget* parent = nullptr);
    ~FrmTransactionFile_CDSL() override;
    static void open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::FrmTransactionFile_CDSL> ui_;
};
