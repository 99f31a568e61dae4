#pragma once
// The trade-list notes closed by the levies of the client's daily bills (MERIDO, WIRLO,
// ZEMBRA_BFO): a client header with the short code, one two-sided line per trade, then the rule,
// the "Client Net" quantities and the purchase, sale and other-charges lines (the last two counted
// as one), the page filled to its count. A member is data: its frame, header and page foot, its
// trade line and what its levy block shows.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "notes/text/contfo/note_lines.h"
#include "notes/text/contract_note_run.h"

namespace notes::contfo {

enum class SignatoryTrades { AllExchanges, ByExchange };

struct SignatoryMember {
    QString name;
    TextFrame frame;
    SignatoryTrades trades = SignatoryTrades::AllExchanges;
    // A page's header (`firstPage`: the note's first) from the contract and the company's values.
    std::function<QStringList(const NoteRow& contract, const NoteRow& parameters, bool firstPage)> header;
    // The page foot before the form feed; `noteEnd`: the note's last page.
    std::function<QStringList(const NoteRow& contract, const NoteRow& parameters, bool noteEnd)> footer;
    QList<ListField> line;
    int tradeWeight = 1;            // what a trade line counts
    bool withoutTaxes = false;      // the window's "Without Taxes" leaves the levy block out
    bool totalsOnlyWithBills = false;  // a client without those bills gets no levy lines
    QString mark = QStringLiteral("(-)");  // in front of the levy captions
    QString otherCaption = QString(68, QLatin1Char(' ')) + QStringLiteral("(-)OTHER Charges") + QString(15, QLatin1Char(' '));
    bool netAmount = false;  // the other-charges line ends with the contract's net amount
};

class SignatoryNote : public TextLayout {
public:
    explicit SignatoryNote(SignatoryMember member) : m_(std::move(member)) {}
    QString name() const override { return m_.name; }
    TextFrame frame() const override { return m_.frame; }
    std::unique_ptr<TextLayout> fresh() const override {
        auto l = std::make_unique<SignatoryNote>(m_);
        l->withoutTaxes_ = withoutTaxes_;
        return l;
    }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

    QString tradeLine(const NoteRow& t) const { return listLine(m_.line, t); }

private:
    SignatoryMember m_;
    NoteSums sums_;
    bool noteEnd_ = false;
    // The run's "Without Taxes", taken when the run asks this state for its statements.
    mutable bool withoutTaxes_ = false;
};

// MERIDO's and WIRLO's sides of a trade line, each field blank when 0: the purchase's quantity,
// price, value, brokerage and service tax, and the sale's; only the widths given differ.
QList<ListField> purchaseSide(int quantityWidth, int taxWidth);
QList<ListField> saleSide(int quantityWidth);

// The client's short code, or its code when it has none.
QString actualCode(const NoteRow& contract);

}  // namespace notes::contfo
