/*
 * Prints notes whose trade line holds a purchase on one side and a sale on the other, built field
 * by field from the member's table. statements() asks for the columns that table and the sums
 * need, trade() writes and adds up the rows, and endContract() sets the sums beside the bills, the
 * day's charges and, for some members, captioned levy lines. The page-top closure reads
 * afterPurchase_ through a pointer, so the layout must outlive the note, and the flag has to be
 * right whenever a line may break the page.
 */
#include "notes/text/contfo/two_sided.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

namespace {

// "(-)" caption, the levy; "(-)Stax on  " caption, its service tax: the amounts move with the
// caption's length.
QString levyLine(const QString& caption, const QVariant& levy, const QVariant& stax) {
    // With a 4-character caption the levy fills columns 101 to 110 and its service tax 148 to 157.
    // One more character moves the first by one column and the second by two, as the caption
    // stands twice.
    return QString(68, QLatin1Char(' ')) + QStringLiteral("(-)") + caption + QString(25, QLatin1Char(' ')) + RPAD(amountText(levy), 10) +
           QString(5, QLatin1Char(' ')) + QStringLiteral("(-)Stax on  ") + caption + QString(16, QLatin1Char(' ')) +
           RPAD(amountText(stax), 10);
}

}  // namespace

QString fieldText(const NoteRow& row, const Field& f) {
    QString text;
    // A field without a column reads as an invalid value, which suits pure spacing.
    const QVariant v = f.column ? row[QLatin1String(f.column)] : QVariant();
    // A field left empty here is still padded to its width below, so the columns after it stay in
    // place.
    if (f.form != Form::Blanks && !(f.emptyWhenZero && valueOf(v) == 0)) {
        switch (f.form) {
            case Form::Blanks: break;
            case Form::Text: text = cellText(v); break;
            case Form::Plain: text = plainText(v); break;
            case Form::Amount: text = amountText(v); break;
        }
    }
    // The helpers are named for where the text goes: LPAD puts it at the left of the field, RPAD
    // at the right.
    return f.align == Align::Left ? LPAD(text, f.width) : RPAD(text, f.width);
}

RunStatements TwoSidedNote::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    RunStatements st;
    st.list = contractListStatement(owner, filter, {}, m_.byContractType);
    // The line's columns and those of the note's sums.
    QStringList reads = NoteSums::tradeReads();
    // A column missing from this list would not be requested for trade() to print. Spacing fields
    // add nothing, and a column that is both printed and summed may be listed twice.
    for (const Field& f : m_.line)
        if (f.column) reads << QLatin1String(f.column);
    setRunTrades(st, BuildContractNoteQuery, db, owner, filter, reads);
    // billColumns must name all that endContract() reads: STAX, and with levyLines also TAX1,
    // STAX_TAX1, TAX2 and STAX_TAX2. The default holds STAX alone.
    st.lookups << std::pair{kBills, billSums(st.list, owner, {QStringLiteral("FDLY"), QStringLiteral("OPTDLY")}, m_.billColumns)};
    st.lookups << std::pair{kCharges, chargesOfDay(st.list, owner)};
    if (m_.levyLines) st.lookups << std::pair{kCaptions, levyCaptions(st.list, owner)};
    if (m_.firm) st.lookups << std::pair{kFirm, firmValues(st.list, owner)};
    return st;
}

void TwoSidedNote::beginContract(ContractNoteText& out, const ContractContext& c) {
    sums_ = {};
    afterPurchase_ = false;
    const NoteRow contract = c.contract, firm = c.lookups.value(kFirm);
    const auto header = m_.header;
    // Captured by address because the flag changes while the note is being written; contract and
    // firm are copied since they stay the same.
    const bool* after = &afterPurchase_;
    out.beginNote([header, contract, firm, after](bool first) { return header(contract, firm, first, *after); });
}

void TwoSidedNote::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    QString line;
    for (const Field& f : m_.line) line += fieldText(t, f);
    out.line(line);
    sums_.add(t);
}

void TwoSidedNote::endContract(ContractNoteText& out, const ContractContext& c) {
    const NoteRow bills = c.lookups.value(kBills);
    // The charges are looked up by day, so a note without trades is given 0 instead of the day's
    // amount.
    const db::Decimal charges = dayCharges(c, sums_.traded);
    out.rule(10, 130);
    out.line(QString());
    out.line(clientNetColumns(sums_.bought, sums_.sold, m_.boughtWidth, m_.soldWidth));
    out.line(QString());
    // Set around this one line: if it breaks the page, the header learns that the new page starts
    // with the purchase totals.
    afterPurchase_ = true;
    out.line(totalsLine(kTotalPurchase, purchaseTotal(sums_.purchase), {kSttAmount, common::fixedTwo(sums_.stt)},
                        {kTransactionCharges, common::fixedTwo(charges)}));
    // Cleared at once, so no later page top is taken for that break.
    afterPurchase_ = false;
    // Stamp duty is summed from the trades, while the service tax comes from the bills.
    out.lineUntested(totalsLine(kTotalSale, saleTotal(sums_.sale), {m_.saleMiddleCaption, common::fixedTwo(sums_.stamp)},
                                {kServiceTax, amountText(bills["STAX"])}));
    if (m_.levyLines) {
        const NoteRow captions = c.lookups.value(kCaptions);
        out.uncounted(levyLine(cellText(captions["TAX1_CAPTION"]), bills["TAX1"], bills["STAX_TAX1"]));
        out.uncounted(levyLine(cellText(captions["TAX2_CAPTION"]), bills["TAX2"], bills["STAX_TAX2"]));
    }
    out.endNote();
}

}  // namespace notes::contfo
