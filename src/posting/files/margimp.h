#pragma once
// "Daily Margin Import": a daily margin file into DLYMGN for the margin date its name carries.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class margimp;
}

class margimp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit margimp(QWidget* parent = nullptr);
    ~margimp() override;
    static margimp* open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::margimp> ui_;
};
