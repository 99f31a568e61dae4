#pragma once
// The lines of the trade grid as plain data: cell texts by column number, the totals under the
// grid, the defaults of a new line and the checks a line passes before it is saved. Shared by the
// two trade edit windows.

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace trades::entry {

// Which book a window edits: the trade book after transfer (21 columns) or the day's staging
// table before it (17 columns, its column 17 being the CTCL id).
enum class Book { AfterTransfer, BeforeTransfer };

// Column numbers of the grid (row 0 is the heading row; cells are numbered from 1).
enum Column {
    ClientCol = 1, ClientNameCol, ContractCol, OptionTypeCol, StrikeCol, QtyCol, TradeTypeCol, StatusCol, PriceCol,
    BrokCol, NetPriceCol, TradeNoCol, TradeTimeCol, OrderNoCol, OrderTimeCol, RowIdCol,
    BrokRecalCol = 17, BrokRoundCol, BrokOldCol, OrgCodeCol, CtclAfterCol,
    CtclBeforeCol = 17,
};

int columnCount(Book book);
QStringList headings(Book book);

// One grid line: its cells (index = column number; index 0 unused) and, for a listed trade, the
// row version read with it.
struct TradeLine {
    QVector<QString> cells;
    QString version;

    explicit TradeLine(Book book = Book::AfterTransfer) : cells(columnCount(book) + 1) {}
    const QString& at(int col) const { return cells[col]; }
    QString& at(int col) { return cells[col]; }
    bool blank() const { return cells[ClientCol].trimmed().isEmpty(); }
    bool listed() const { return !cells[RowIdCol].isEmpty(); }
};

// The Buy and Sale boxes: bought quantities added up, sold ones with their sign (-75).
struct Totals {
    QString buy;
    QString sale;
};
Totals quantityTotals(const QVector<TradeLine>& lines);

// Choices and value of the option-type cell of a line started under an instrument type.
struct OptionCell {
    QStringList choices;
    bool locked = false;
    QString value;
};
OptionCell optionCell(const QString& instrumentType);
// The option-type cell of a listed row: "FX" locked with its one choice, else open.
OptionCell listedOptionCell(const QString& optionType);
bool isOptionType(const QString& instrumentType);

// "AS" for a quantity of zero or more, "EX" for a sold one (exercise/assignment lines).
QString exerciseFlag(const QString& qtyText);

// The parts of a contract name: instrument type (6 characters), symbol, expiry DDMONYYYY.
struct ContractParts {
    QString instrumentType;
    QString symbol;
    QDate expiry;
};
// Throws common::Refusal naming the line when the name cannot be split (fewer than 15
// characters, or no expiry at its end).
ContractParts contractParts(const QString& contract, int line);

// The number a cell's text begins with, "0" when none.
QString cellNumber(const QString& text);

// Checks every non-empty line in order; throws common::Refusal ("Validate") at the first fault,
// its text followed by the line number ("Blank Qty in Line:4"). `knownClients` holds the codes of
// the lines that the client master has.
void checkLines(const QVector<TradeLine>& lines, const QSet<QString>& knownClients);

}  // namespace trades::entry
