#pragma once
// "Trade Edit Before Transfer": edits the staged trades of one exchange and date before their transfer into the trade book.

#include <QWidget>

namespace trades::entry {
class TradeEditForm;
}

class TradeEditBFNew : public QWidget {
    Q_OBJECT
public:
    explicit TradeEditBFNew(QWidget* parent = nullptr);

    // Shown modelessly, one at a time.
    static TradeEditBFNew* open(QWidget* parent);

    // Shows the client master on the client, modally (no control of this window starts it).
    void showClientMaster(const QString& code);

private:
    trades::entry::TradeEditForm* form_;
};
