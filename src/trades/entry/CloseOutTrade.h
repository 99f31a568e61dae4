#pragma once
// "Closeout Trade Entry/Edit": enters and corrects the SLB close-out and rollover trades of one
// date and exchange in the trade book (or the custodian trade book) before they are posted.

#include <QWidget>

namespace trades::entry {
class TradeEditForm;
}

class CloseOutTrade : public QWidget {
    Q_OBJECT
public:
    explicit CloseOutTrade(QWidget* parent = nullptr);

    // Shown modelessly, one at a time (from the trade edit window's "Closeout Trade Entry Edit").
    static CloseOutTrade* open(QWidget* parent);

private:
    trades::entry::TradeEditForm* form_;
};
