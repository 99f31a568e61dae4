#pragma once
// "Margin File Import": the day's SLB margin file of NSE or BSE into the margin tables, each row
// given its ledger client, the codes left without one listed.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class MG02Imp;
}

class MG02Imp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit MG02Imp(QWidget* parent = nullptr);
    ~MG02Imp() override;
    static MG02Imp* open(QWidget* parent);

    // The name the chosen import accepts, of the trade date, into the file box.
    void SetImpPath();
    void NseMarginImp();
    void BseMarginImp();

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    void run(bool nse, const std::function<void(qint64)>& progress);
    std::unique_ptr<Ui::MG02Imp> ui_;
};
