#pragma once
// "Trade Edit After Transfer(New)": corrects and completes the trades of one date and exchange in the trade book (or the custodian trade book) after their transfer.

#include <QWidget>

namespace trades::entry {
class TradeEditForm;
}

class TradeEditNew : public QWidget {
    Q_OBJECT
public:
    explicit TradeEditNew(QWidget* parent = nullptr);

    // Shown modelessly, one at a time.
    static TradeEditNew* open(QWidget* parent);

    // Shows the client master on the client, modally (no control of this window starts it).
    void showClientMaster(const QString& code);

private:
    trades::entry::TradeEditForm* form_;
};
