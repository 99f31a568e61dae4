#pragma once
// "Position File Import": a day's position file into POSITION or POSITION_PS04 for one exchange,
// the PS03 file made from the trades and the position file for the outside position system.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class PS03Imp;
}

class PS03Imp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit PS03Imp(QWidget* parent = nullptr);
    ~PS03Imp() override;
    static PS03Imp* open(QWidget* parent);

    // The default file name of the date and exchange into the file box.
    void SetImpPath();
    // The table the chosen file type loads.
    QString TargetTable() const;

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    void ps03FromTrades();
    void exportToFt();
    std::unique_ptr<Ui::PS03Imp> ui_;
};
