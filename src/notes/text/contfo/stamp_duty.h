#pragma once
// The trade-list notes with the stamp-duty control (PRAVEL_NEW, PRAVEL, Qirto): a six-line client
// header under 8 blank lines, one line per trade, 16 counted lines a page; the closing block draws
// the rule, the "Client Net" quantities, the levy line and the totals line with the net total, the
// stamp duty taken from the bills or the ledger by the company's effect date. A member is data:
// its header lines, its gap under them, its trade line and its Client Net widths.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "notes/text/contfo/note_lines.h"
#include "notes/text/contract_note_run.h"

namespace notes::contfo {

// Where a contract's stamp duty comes from: the bills from the effect date on (compared as dates),
// the ledger before it or when no effect date is set.
enum class StampSource { Bill, Ledger };
StampSource stampSource(const QVariant& effectDate, const QDate& contractDate);

struct StampDutyMember {
    QString name;
    int gap = 4;  // blank lines under the header lines
    std::function<QStringList(const NoteRow& contract)> header;
    QList<ListField> line;
    int boughtWidth = 81, soldWidth = 12;  // the Client Net quantities, ending under their columns
};

// H6 of these notes: the PAN at column 112 behind its caption.
QString panLine(const NoteRow& contract);
// PRAVEL's tables, PRAVEL's brokerage column its own (Qirto's the brokerage per unit).
StampDutyMember olderTradeList(const QString& name, const char* brokerage);

class StampDutyNote : public TextLayout {
public:
    explicit StampDutyNote(StampDutyMember member) : m_(std::move(member)) {}
    QString name() const override { return m_.name; }
    TextFrame frame() const override;
    PrintStep printStep() const override { return PrintStep::None; }
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<StampDutyNote>(m_); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

    QString tradeLine(const NoteRow& t) const { return listLine(m_.line, t); }

private:
    StampDutyMember m_;
    NoteSums sums_;
};

}  // namespace notes::contfo
