#pragma once
// "Contract Master Import": the exchanges' contract files into the contract master.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class contimp;
}

class contimp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit contimp(QWidget* parent = nullptr);
    ~contimp() override;

    // Opens the window in the main window's work area, or brings the open one to the front.
    static contimp* open(QWidget* parent);

protected:
    // The reader that the exchange box and the loader option choose (button "Import(F9)", menu
    // "&Options" > "Import", F9).
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::contimp> ui_;
};
