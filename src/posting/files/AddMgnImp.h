#pragma once
// "Import of Addtional Margin": the NCDEX additional margin file of the picked date into
// ADDMARGIN, or the deletion of that date's rows.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class AddMgnImp;
}

class AddMgnImp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit AddMgnImp(QWidget* parent = nullptr);
    ~AddMgnImp() override;
    static AddMgnImp* open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::AddMgnImp> ui_;
};
