#pragma once
// "File Import": the sheet of quantities pledged with MF Global or short at pay-out into
// MF_PAYOUT_TEMP. Opened modally from the stock position window.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class MFFileImp;
}

class MFFileImp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit MFFileImp(QWidget* parent = nullptr);
    ~MFFileImp() override;
    static void open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::MFFileImp> ui_;
};
