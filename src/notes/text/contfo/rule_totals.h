#pragma once
// The family closed by the rule and the totals pair alone (TALVO, VARDO): the trade lines, the
// rule, the purchase totals line (tested against the page) and the sale totals line (counted, not
// tested), with the service tax of the day's futures, option and exercise bills. A member is data:
// its frame, headers and foot, its trade line as cells, whether a long security name continues on
// a line of its own, and whether the note's last page ends in a form feed only when filled.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "notes/text/contfo/one_sided.h"

namespace notes::contfo {

struct RuleTotalsMember {
    QString name;
    TextFrame frame;
    int startBlanks = 0;  // blank lines at the start of the file
    QList<TradeCell> line;
    // Characters 17 to 66 of the security name on a line of their own, from column 147 on a sale and
    // 55 on a purchase, kept on the page with their trade.
    bool continuation = false;
    // Pages follow one another without a form feed; the note's last page gets one after its fill,
    // none when its body is full.
    bool formFeedWhenFilled = false;
    std::function<QStringList(const NoteRow& contract, bool firstPage)> header;
    std::function<QStringList(const NoteRow& contract)> footer;
};

class RuleTotalsNote : public TextLayout {
public:
    explicit RuleTotalsNote(RuleTotalsMember member) : m_(std::move(member)) {}
    QString name() const override { return m_.name; }
    TextFrame frame() const override { return m_.frame; }
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<RuleTotalsNote>(m_); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void startOfFile(ContractNoteText& out) override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

private:
    RuleTotalsMember m_;
    NoteSums sums_;
};

}  // namespace notes::contfo
