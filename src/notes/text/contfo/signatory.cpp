/*
 * Prints the trade-list notes that end with levies from the client's daily bills. statements()
 * runs first: it fixes the "Without Taxes" choice for the run and pairs the trades with the bill
 * and parameter look-ups. For each contract, beginContract() clears the sums and gives the writer
 * closures for the page top and foot, trade() writes and adds up each row, and endContract()
 * prints the closing block from those sums and the bills. The foot closure reads noteEnd_ through
 * a pointer, so the layout must stay in place until the note is ended.
 */
#include "notes/text/contfo/signatory.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

// Needs SHORTNM in the contract row, which is why statements() asks for it as an extra list
// column.
QString actualCode(const NoteRow& r) { return r["SHORTNM"].isNull() ? cellText(r["PARTY_CD"]) : cellText(r["SHORTNM"]); }

// The fixed widths add up to 31, so quantityWidth 8 and taxWidth 9 make a side of 48 columns.
QList<ListField> purchaseSide(int quantityWidth, int taxWidth) {
    return {{ListForm::Plain, quantityWidth, "PURQTY", false, "PURQTY"},
            {ListForm::Amount, 10, "PURPRICE", false, "PURPRICE"},
            {ListForm::Amount, 12, "PURVALUE", false, "PURVALUE"},
            {ListForm::Amount, 9, "PUR_BROK", false, "PUR_BROK"},
            {ListForm::Amount, taxWidth, "PURSTAX", false, "PURSTAX"}};
}

// Not a mirror of the purchase side: value and brokerage are both 11 wide here and the tax is
// fixed at 8, so the fixed widths add up to 40.
QList<ListField> saleSide(int quantityWidth) {
    return {{ListForm::Plain, quantityWidth, "SALEQTY", false, "SALEQTY"},
            {ListForm::Amount, 10, "SALEPRICE", false, "SALEPRICE"},
            {ListForm::Amount, 11, "SALEVALUE", false, "SALEVALUE"},
            {ListForm::Amount, 11, "SALE_BROK", false, "SALE_BROK"},
            {ListForm::Amount, 8, "SALESTAX", false, "SALESTAX"}};
}

RunStatements SignatoryNote::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    // Both the member and the filter must ask for it. It is kept because endContract() is not
    // given the filter, and fresh() copies it so that a new state prints the same way.
    withoutTaxes_ = m_.withoutTaxes && filter.withoutTaxes;
    RunStatements st;
    st.list = contractListStatement(owner, filter, {QStringLiteral("SHORTNM")});
    setRunTrades(st, m_.trades == SignatoryTrades::ByExchange ? BuildTradeListQueryByExchange : BuildTradeListQuery, db, owner, filter);
    st.lookups << std::pair{kBills, billSums(st.list, owner, {QStringLiteral("FDLY"), QStringLiteral("OPTDLY")},
                                             {QStringLiteral("STAX"), QStringLiteral("STAMP"), QStringLiteral("NSETAX"),
                                              QStringLiteral("TAX1")})};
    st.lookups << std::pair{kParameters, noteParameters(st.list, owner)};
    return st;
}

void SignatoryNote::beginContract(ContractNoteText& out, const ContractContext& c) {
    sums_ = {};
    // Cleared for each note; otherwise the flag left by the previous note would mark this one's
    // first foot as the last.
    noteEnd_ = false;
    // Copies, because the closures below are kept by the writer and run when pages open and close,
    // after this call has returned.
    const NoteRow contract = c.contract, parameters = c.lookups.value(kParameters);
    const auto header = m_.header;
    std::function<QStringList()> footer;
    // The end flag is captured by address, not by value, so each foot sees its state at the time
    // the page closes. A member without a foot passes an empty function.
    if (m_.footer) footer = [f = m_.footer, contract, parameters, end = &noteEnd_] { return f(contract, parameters, *end); };
    out.beginNote([header, contract, parameters](bool first) { return header(contract, parameters, first); }, footer);
}

void SignatoryNote::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    out.line(tradeLine(t), m_.tradeWeight);
    sums_.add(t);
}

void SignatoryNote::endContract(ContractNoteText& out, const ContractContext& c) {
    out.rule(10, 162);
    out.line(QString());
    const QString clientNet = clientNetColumns(sums_.bought, sums_.sold, 27, 87);
    const NoteRow bills = c.lookups.value(kBills);
    if (withoutTaxes_) {
        // With the levies left out this is the closing line, so it is written without the page
        // test and cannot open a page of its own.
        out.lineUntested(clientNet);
    } else {
        out.line(clientNet);
        out.line(QString());
        // A client without bills gets its levies as 0.00, or (by the member) no levy lines.
        if (!(m_.totalsOnlyWithBills && bills.isEmpty())) {
            const db::Decimal stax = valueOf(bills["STAX"]), stamp = valueOf(bills["STAMP"]), charges = valueOf(bills["NSETAX"]),
                              other = valueOf(bills["TAX1"]);
            // STT comes from the trades, the other levies from the bills. mid(3) drops the first
            // three characters of the shared caption and the member's mark takes their place, so a
            // mark of another length shifts the amounts.
            out.line(totalsLine(kTotalPurchase, purchaseTotal(sums_.purchase), {m_.mark + kSttAmount.mid(3), common::fixedTwo(sums_.stt)},
                                {m_.mark + kTransactionCharges.mid(3), common::fixedTwo(charges)}));
            // The sale and other-charges lines count as one and stay together.
            out.lineUntested(totalsLine(kTotalSale, saleTotal(sums_.sale), {m_.mark + kStampDuty.mid(3), common::fixedTwo(stamp)},
                                        {m_.mark + kServiceTax.mid(3), common::fixedTwo(stax)}));
            QString otherLine = m_.otherCaption + RPAD(common::fixedTwo(other), 10);
            if (m_.netAmount) {
                // Sale 1000, purchase 400, stamp 1, service tax 2, other 3, charges 4 and STT 5
                // give 585.00; the result is negative when purchases and levies exceed the sales.
                const db::Decimal net = sums_.sale - sums_.purchase - stamp - stax - other - charges - sums_.stt;
                otherLine += QStringLiteral("        Net Amount                  ") + RPAD(common::fixedTwo(net), 10);
            }
            out.uncounted(otherLine);
        }
    }
    // Must come before endNote(), which closes the last page: the foot reads this flag there.
    noteEnd_ = true;
    out.endNote();
}

}  // namespace notes::contfo
