#pragma once
// "Brokerage Master": the derivative and SLB slabs of a client or of the common default, by
// exchange, kind, contract type, symbol and date range. Main's "Brokerage Structure" opens it
// modeless; the client master opens it modally for its client.

#include <memory>

#include "masters/brokerage/slab_master_window.h"

namespace Ui {
class brokslab;
}

class brokslab : public SlabMasterWindow {
    Q_OBJECT
public:
    explicit brokslab(QWidget* parent = nullptr);
    ~brokslab() override;

    static brokslab* open(QWidget* parent);
    // Modal for the client: the code goes into Text1 and is confirmed before the window shows.
    static void openForClient(QWidget* parent, const QString& code);

private:
    std::unique_ptr<Ui::brokslab> ui_;
};
