/*
 * Prints notes that close with the rule and two totals lines, using the trade cells and sums of
 * the one-sided notes. beginContract() resets sums_ and sets up the page top and foot, trade()
 * writes a row with its name continuation and adds it, and endContract() combines the sums with
 * the bill and charges look-ups requested in statements().
 */
#include "notes/text/contfo/rule_totals.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

RunStatements RuleTotalsNote::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    RunStatements st;
    st.list = contractListStatement(owner, filter);
    setRunTrades(st, BuildContractNoteQuery, db, owner, filter);
    // endContract() reads the sum back under the name STAX, so the two must agree.
    st.lookups << std::pair{kBills, billSums(st.list, owner, {QStringLiteral("FDLY"), QStringLiteral("OPTDLY"), QStringLiteral("OPTEXAS")},
                                             {QStringLiteral("STAX")})};
    st.lookups << std::pair{kCharges, chargesOfDay(st.list, owner)};
    return st;
}

void RuleTotalsNote::startOfFile(ContractNoteText& out) {
    for (int i = 0; i < m_.startBlanks; ++i) out.uncounted(QString());
}

void RuleTotalsNote::beginContract(ContractNoteText& out, const ContractContext& c) {
    sums_ = {};
    const NoteRow contract = c.contract;
    const auto header = m_.header;
    std::function<QStringList()> footer;
    if (m_.footer) footer = [f = m_.footer, contract] { return f(contract); };
    out.beginNote([header, contract](bool first) { return header(contract, first); }, footer);
}

void RuleTotalsNote::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    QStringList lines{tradeLine(m_.line, t)};
    if (m_.continuation) {
        // A name of 30 characters leaves its last 14 for the second line; one of 16 or fewer
        // leaves nothing, and no line is added.
        const QString rest = cellText(t["SECURITYNAME"]).mid(16, 50).trimmed();
        if (!rest.isEmpty()) lines << QString(isSale(t) ? 146 : 54, QLatin1Char(' ')) + rest;
    }
    out.group(lines);
    sums_.add(t);
}

void RuleTotalsNote::endContract(ContractNoteText& out, const ContractContext& c) {
    out.rule(10, 130);
    out.line(totalsLine(kTotalPurchase, purchaseTotal(sums_.purchase), {kSttAmount, common::fixedTwo(sums_.stt)},
                        {kTransactionCharges, common::fixedTwo(dayCharges(c, sums_.traded))}));
    out.lineUntested(totalsLine(kTotalSale, saleTotal(sums_.sale), {kStampDuty, common::fixedTwo(sums_.stamp)},
                                {kServiceTax, amountText(c.lookups.value(kBills)["STAX"])}));
    // Taken before endNote(), so it shows how far the note's own lines filled the page. Reaching
    // the capacity exactly counts as full.
    const bool full = out.counter() >= m_.frame.capacity;
    out.endNote();
    if (m_.formFeedWhenFilled && !full) out.uncounted(QStringLiteral("\f"));
}

}  // namespace notes::contfo
