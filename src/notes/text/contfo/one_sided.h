#pragma once
// The one-sided family of 130-column notes (the reference BRUNA and PELLO, FARSO, KAPRO, LUMBO,
// GRENTA, HLV): one line per trade showing its side, then the rule, a blank, the "Client Net"
// quantities, a blank and the totals pair (and a net-total line for some). Every counted line is
// tested against the page but the last. A member is data: its frame, headers and foot, its trade
// line as cells, the captions and amounts of its totals and the look-ups they need.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "notes/text/contfo/note_lines.h"
#include "notes/text/contract_note_run.h"

namespace notes::contfo {

// The pieces of a trade line; a side's pair of columns is chosen by the trade's side.
enum class Piece {
    Blanks,
    OrderNo,
    OrderTime,
    TradeNo,
    TradeTime,
    Security,
    Side,        // the member's buy or sell text
    Quantity,    // the quantity without sign
    BoughtQty,   // a purchase's quantity, a single blank on a sale
    SoldQty,     // a sale's quantity, a single blank on a purchase
    Price,
    Value,       // PURVALUE or SALEVALUE
    GrossValue,  // price times quantity, without sign
    Brokerage,
    ServiceTax,
    NetAmount,   // PURVALUE + PURSTAX, or SALEVALUE - SALESTAX
    NetDue,      // SALEVALUE - SALESTAX when SALEVALUE is not 0, else "-" and PURVALUE + PURSTAX
    NetPrice,    // NETPRICE
    SaleStt,     // a sale's value times the STT rate of the wide layouts; 0.00 on a buy or a carried trade
};
enum class Align { Left, Right };
// How a cell's text is cut to `keep` characters when longer: its first ones, its last ones, or
// the ones that precede its last character (which is then not printed).
enum class Cut { None, First, Last, BeforeLast };
// The side a cell is filled on; on the other side it is blanks of its width.
enum class Only { Both, Purchase, Sale };

struct TradeCell {
    Piece piece;
    int width = 0;
    Align align = Align::Left;
    Cut cut = Cut::None;
    int keep = 0;  // characters kept by the cut
    Only only = Only::Both;
    bool emptyWhenZero = false;  // Quantity and Price: empty when the value is 0
};

// A row without a purchase quantity is printed as a sale.
bool isSale(const NoteRow& t);
// What the row adds to the client's net: its value with service tax, a sale's less it.
db::Decimal netAmount(const NoteRow& t);
// The trade line of a row from its cells; `buy` and `sell` are the Side piece's texts.
QString tradeLine(const QList<TradeCell>& cells, const NoteRow& t, const QString& buy = QStringLiteral("BUY"),
                  const QString& sell = QStringLiteral("SELL"));

// The amounts the totals lines can show.
enum class Amount {
    Stt,         // TOTALSTT of the contract's last trade row
    Charges,     // the day's FDLY and OPTDLY transaction charges
    Stamp,       // DEBIT of the last trade row (stamp duty and other charges)
    BillStax,    // the bill sums' STAX
    BillNsetax,  // the bill sums' NSETAX
    BillStt,     // the bill sums' STTAMT
    BillStamp,   // the bill sums' STAMP
};

struct TotalsPart {
    QString caption;
    Amount amount;
};

// What a trade list the member reads.
enum class TradeSource { ContractNote, NoStt };

struct OneSidedMember {
    QString name;
    TextFrame frame;
    QStringList listColumns;  // PARTYMST columns beyond the base ones
    int startBlanks = 0;      // blank lines at the start of the file
    TradeSource trades = TradeSource::ContractNote;
    QString buy = QStringLiteral("BUY");
    QString sell = QStringLiteral("SELL");
    QList<TradeCell> line;
    // The FOBILL sums the totals read: by default the service tax of the daily bills.
    QStringList billKinds{QStringLiteral("FDLY"), QStringLiteral("OPTDLY")};
    QStringList billColumns{QStringLiteral("STAX")};
    bool netTotal = false;  // a "Net Total" line of the day's posted net closes the note
    bool firm = false;      // the headers or feet print the firm's parameters
    TotalsPart purchaseMiddle{kSttAmount, Amount::Stt};
    TotalsPart purchaseRight{kTransactionCharges, Amount::Charges};
    TotalsPart saleMiddle{kStampDuty, Amount::Stamp};
    TotalsPart saleRight{kServiceTax, Amount::BillStax};
    // The page top's lines of a contract (first page or later ones, the page number) and the foot's.
    std::function<QStringList(const NoteRow& contract, const NoteRow& firm, bool firstPage, int page)> header;
    std::function<QStringList(const NoteRow& contract, const NoteRow& firm)> footer;
    PrintStep print = PrintStep::PrintCont;
};

class OneSidedNote : public TextLayout {
public:
    explicit OneSidedNote(OneSidedMember member) : m_(std::move(member)) {}
    QString name() const override { return m_.name; }
    TextFrame frame() const override { return m_.frame; }
    PrintStep printStep() const override { return m_.print; }
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<OneSidedNote>(m_); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void startOfFile(ContractNoteText& out) override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

    // The trade line of a row as the member prints it.
    QString tradeLine(const NoteRow& t) const;

private:
    QString amount(Amount a, const ContractContext& c) const;

    OneSidedMember m_;
    NoteSums sums_;
};

}  // namespace notes::contfo
