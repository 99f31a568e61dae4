#pragma once
// The wide family of contract notes (NOVIK, and OSTRA, RUVAN, SALTIN, ULMA, jorvina, VESKA) for
// stationery of 152 to 212 columns: one line per trade, tested against the page; the rule,
// tested too; the totals (one line, or two counted as one) without the test; the fill to the
// page's body; and the page foot. A member is data: its frame, header block, trade line as cells,
// rule, totals lines and foot, the look-ups they read and the printer codes around its file.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "notes/text/contfo/one_sided.h"
#include "notes/text/contract_note_run.h"
#include "platform/db/decimal.h"

namespace notes::contfo {

// The seven amounts of a note's totals, and ULMA's processing charges.
struct WideTotals {
    db::Decimal stt = 0, charges = 0, stamp = 0, serviceTax = 0, purchase = 0, sale = 0, net = 0, processing = 0;
};

struct WideMember {
    QString name;
    // Capacity, fill and the foot's blank lines; the header block carries its own blank lines.
    TextFrame frame;
    QStringList listColumns;      // PARTYMST columns beyond the base ones
    bool byContractType = false;  // the Contract Type box narrows the contracts
    bool compliance = false;      // the header prints the installation's PARAMETERS values
    // The sums of the client's FDLY and OPTDLY bills of the day the totals read.
    QStringList billColumns{QStringLiteral("STAX")};
    // The transaction charges are the bills' NSETAX, not the day's posted charges.
    bool chargesFromBills = false;
    QList<TradeCell> line;
    int dashes = 210;  // the rule: two blanks and these dashes
    // The page top of a contract (the same on every page).
    std::function<QStringList(const NoteRow& contract, const NoteRow& compliance)> header;
    // The totals: the first line counted, any further line written with it, uncounted.
    std::function<QStringList(const WideTotals&)> totals;
    // The foot's lines after its blank lines, before the form-feed line.
    std::function<QStringList(const NoteRow& contract)> footer;
    // Printer codes around the notes: without a line end (raw) or as a line of their own.
    QString openRaw, openLine, closeRaw, closeLine;
    PrintStep print = PrintStep::None;
};

class WideNote : public TextLayout {
public:
    explicit WideNote(WideMember member) : m_(std::move(member)) {}
    QString name() const override { return m_.name; }
    TextFrame frame() const override { return m_.frame; }
    PrintStep printStep() const override { return m_.print; }
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<WideNote>(m_); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void startOfFile(ContractNoteText& out) override;
    void endOfFile(ContractNoteText& out) override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

private:
    WideMember m_;
    NoteSums sums_;
};

// The pieces members build their lines from.
QString blanks(int n);
// An address line: its first 42 characters, trimmed; empty when null.
QString addressLine(const NoteRow& contract, const char* column);
// A compliance value after its label: empty when null, else the label and the value's first 42
// characters, trimmed.
QString complianceText(const QString& label, const QVariant& value);
// Captioned amounts, each right-justified in its width after its caption.
struct TotalsSegment {
    QString caption;
    QString amount;
    int width;
};
QString totalsSegments(const QList<TotalsSegment>& segments);

// NOVIK's header block: top blank lines, the client code, name and four address lines (the
// fourth followed by blanks and the contract number), a blank line, the date line and the bottom
// blank lines; OSTRA and jorvina move its runs.
struct ReferenceHeader {
    int top = 3;
    int beforeContractNo = 20;
    int beforeDate = 145;
    int bottom = 7;
};
QStringList referenceHeader(const NoteRow& r, const ReferenceHeader& h);

// The reference members whose differences the others state.
WideMember novikMember();
WideMember jorvinaMember();

}  // namespace notes::contfo
