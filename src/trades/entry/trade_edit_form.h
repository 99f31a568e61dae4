#pragma once
// The body the two trade edit windows share: the filters, the trade grid, the totals and the
// code-replacement row, the buttons and the Options menu. Controls carry the names the operators'
// procedures and the tests use (Combo6 exchange, Text10 trade date, Grid1, Command3 Show/Add, ...).

#include <QPointer>
#include <QWidget>

#include "trades/entry/trade_grid.h"
#include "trades/entry/trade_listing.h"
#include "trades/entry/trade_save.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QAction;

namespace trades::entry {

class TradeEditForm : public QWidget {
    Q_OBJECT
public:
    // `closeOut`: the close-out and rollover trades of the after-transfer book (the close-out
    // window): only those are listed, and saved lines carry their SLB settlements.
    TradeEditForm(Book book, QWidget* parent, bool closeOut = false);

    // Show/Add(F8), Refresh, Save(F9), Delete and Update, as their buttons run them.
    void showTrades();
    void ref();
    void save();
    void deleteRow();
    void updateCodes();
    // Recomputes the Buy and Sale boxes.
    void showQty();

    TradeGrid* grid() const { return grid_; }

private:
    void build();
    void load();
    void wire();
    ListingFilter filter() const;
    QString tradeTable() const;
    // The listing's table, exchange and date: changing them afterwards empties the grid.
    void forgetListing();
    void emptyGrid(int rows);
    void startLine(int row, bool fromF3);
    bool leaveCell(int row, int col);
    void leaveRow(int row);
    void lineBrokerage(int row);
    void gridKey(int key);
    void clickCell(int row);
    void instrumentTypeClicked();
    void closeRateHelp();
    QString closeRateDate() const;
    QDate tradeDate() const;

    Book book_;
    bool closeOut_;
    TradeGrid* grid_ = nullptr;
    QVector<RowRef> removed_;
    QString shownInstrumentType_;
    QString listedTable_;
    bool listed_ = false;

    QComboBox *exchange_, *instrument_, *search_, *orderBy_, *callPut_ = nullptr;
    QLineEdit *date_, *contract_, *symbol_ = nullptr, *client_, *clientName_, *userId_, *ctcl_, *price_, *searchValue_;
    QLineEdit *userBox_, *orgBox_, *buy_, *sale_, *closeRate_, *replace_, *replaceName_;
    QCheckBox *nullClients_, *cmAccount_, *custodian_, *exAs_ = nullptr, *fromCn_;
    QRadioButton *buyOnly_, *saleOnly_, *all_;
    QPushButton *show_, *refresh_, *save_, *delete_, *exit_, *update_;
    QPushButton *contractHelp_, *clientHelp_, *replaceHelp_, *symbolHelp_ = nullptr;
    QAction* saveItem_ = nullptr;
};

}  // namespace trades::entry
