#pragma once
// The two-sided family (KEZ, Quintaro): one trade line holding a purchase's five fields on the
// left and a sale's on the right around the order time and the security, each field empty when
// its value is 0; then the rule, a blank, the "Client Net" quantities under their columns, a
// blank and the totals pair. The sale totals line (and KEZ's levy lines) follow the purchase
// totals uncounted, counted once for the fill to 16 lines.

#include <QList>
#include <QString>
#include <functional>

#include "notes/text/contfo/one_sided.h"

namespace notes::contfo {

enum class Form { Blanks, Text, Plain, Amount };

// A field of a trade row: the column, how it is written, its width and side; `emptyWhenZero`
// tests the value, not its text.
struct Field {
    const char* column;
    Form form;
    int width;
    Align align = Align::Right;
    bool emptyWhenZero = false;
};
QString fieldText(const NoteRow& row, const Field& f);

struct TwoSidedMember {
    QString name;
    TextFrame frame;
    bool byContractType = false;
    QList<Field> line;
    int boughtWidth = 32, soldWidth = 129;  // the quantities under their trade-line columns
    QString saleMiddleCaption = kStampDuty;
    bool levyLines = false;                 // the TAX1 and TAX2 lines with their captions
    QStringList billColumns{QStringLiteral("STAX")};
    bool firm = false;
    // The page top (first page or not; `afterPurchase`: the break the purchase totals line takes).
    std::function<QStringList(const NoteRow& contract, const NoteRow& firm, bool firstPage, bool afterPurchase)> header;
};

class TwoSidedNote : public TextLayout {
public:
    explicit TwoSidedNote(TwoSidedMember member) : m_(std::move(member)) {}
    QString name() const override { return m_.name; }
    TextFrame frame() const override { return m_.frame; }
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<TwoSidedNote>(m_); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

private:
    TwoSidedMember m_;
    NoteSums sums_;
    bool afterPurchase_ = false;
};

}  // namespace notes::contfo
