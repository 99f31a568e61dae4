#pragma once
// The trade grid of the edit windows (and of the close-out and reversal-map windows): a table
// whose cells can be locked or offer a fixed list of choices, whose typing is in capitals, where
// Enter moves on as Tab does, and where leaving a cell can be refused (the cursor stays) and
// leaving a row is reported. The heading row is not a grid row: grid rows count from 0 for the
// first trade line.

#include <QObject>
#include <QStringList>
#include <functional>

#include "trades/entry/trade_lines.h"

class QTableWidget;

namespace trades::entry {

class TradeGrid : public QObject {
    Q_OBJECT
public:
    TradeGrid(QTableWidget* table, Book book);

    QTableWidget* table() const { return table_; }
    Book book() const { return book_; }

    // Called when the cursor leaves a cell (row, column numbered from 1); false keeps it there.
    std::function<bool(int row, int col)> onLeaveCell;
    // Called when the cursor moves to another row.
    std::function<void(int row)> onLeaveRow;
    // Called for a key the grid does not handle itself (F3, F4, ...).
    std::function<void(int key)> onKey;

    // Rows: empties the grid to `rows` blank lines.
    void reset(int rows);
    int rowCount() const;
    void addRow();
    void removeRow(int row);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    void setLocked(int row, int col, bool locked);
    bool locked(int row, int col) const;
    void setChoices(int row, int col, const QStringList& choices);
    QStringList choices(int row, int col) const;

    // A line as data (with its version) and back.
    TradeLine line(int row) const;
    void setLine(int row, const TradeLine& line);
    QVector<TradeLine> lines() const;

    int currentRow() const;
    int currentCol() const;
    void setCurrent(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellChanged(int row, int col, int previousRow, int previousCol);

    QTableWidget* table_;
    Book book_;
    bool moving_ = false;
};

}  // namespace trades::entry
