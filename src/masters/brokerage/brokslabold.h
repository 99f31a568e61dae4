#pragma once
// "Brokerage Master", the older form: the NFO slabs of contract type "All Type" of a client or of
// the common default, by kind and date range. Nothing opens it.

#include <memory>

#include "masters/brokerage/slab_master_window.h"

namespace Ui {
class brokslabold;
}

class brokslabold : public SlabMasterWindow {
    Q_OBJECT
public:
    explicit brokslabold(QWidget* parent = nullptr);
    ~brokslabold() override;

    static brokslabold* open(QWidget* parent);

private:
    std::unique_ptr<Ui::brokslabold> ui_;
};
