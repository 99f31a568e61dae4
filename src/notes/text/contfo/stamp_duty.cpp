/*
 * Prints the trade-list notes whose stamp duty comes from either the bills or the client's ledger.
 * statements() fetches both sources for the whole run, since the choice depends on each contract's
 * date. beginContract() resets the sums and fixes the page top, trade() writes and adds up the
 * rows, and endContract() picks the source through stampSource() and prints levies, totals and
 * net.
 */
#include "notes/text/contfo/stamp_duty.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

// The effect date itself belongs to the bills: with an effect date on the 10th, a contract of the
// 10th reads the bill and one of the 9th the ledger. A value that does not convert to a date
// counts as not set.
StampSource stampSource(const QVariant& effectDate, const QDate& contractDate) {
    if (effectDate.isNull()) return StampSource::Ledger;
    const QDate effect = effectDate.toDate();
    return effect.isValid() && contractDate >= effect ? StampSource::Bill : StampSource::Ledger;
}

QString panLine(const NoteRow& r) {
    // 102 blanks and the 9 characters of the caption fill 111 columns, which puts the number at
    // column 112. Changing the caption's length moves it.
    return QString(102, QLatin1Char(' ')) + QStringLiteral("Pan No.  ") + LPAD(trimmedText(r["ITAXNO"]), 70);
}

TextFrame StampDutyNote::frame() const {
    TextFrame f;
    f.topMargin = 8;
    f.gap = m_.gap;
    f.capacity = 16;
    // The fill figures equal the capacity; change the three together to keep short and full pages
    // the same length.
    f.fillBelow = f.fillTarget = 16;
    return f;
}

RunStatements StampDutyNote::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    // The sub-branch narrows the contracts; the group does not.
    ContractNoteFilter contracts = filter;
    // Only this copy loses its group: the trade query below still gets the caller's filter.
    contracts.group.clear();
    RunStatements st;
    st.list = contractListStatement(owner, contracts, {}, false, true);
    setRunTrades(st, BuildTradeListQuery, db, owner, filter);
    // Five kinds of bill go into one sum per column, so expiry and similar bills count here as
    // well as the FDLY and OPTDLY ones.
    st.lookups << std::pair{kBills, billSums(st.list, owner,
                                             {QStringLiteral("FDLY"), QStringLiteral("OPTDLY"), QStringLiteral("OPEXP"),
                                              QStringLiteral("FEXP"), QStringLiteral("OPTEXAS")},
                                             {QStringLiteral("NSETAX"), QStringLiteral("STAMP"), QStringLiteral("TAX1"),
                                              QStringLiteral("STAX")})};
    // The ledger look-up is read even if every contract turns out to use its bills, because the
    // effect date is only compared in endContract().
    st.lookups << std::pair{kParameters, noteParameters(st.list, owner)} << std::pair{kLedgerStamp, ledgerStamp(st.list, owner)};
    return st;
}

void StampDutyNote::beginContract(ContractNoteText& out, const ContractContext& c) {
    sums_ = {};
    // Built once and captured by value, so every page of the note repeats the same top.
    const QStringList top = m_.header(c.contract);
    out.beginNote([top](bool) { return top; });
}

void StampDutyNote::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    out.line(tradeLine(t));
    sums_.add(t);
}

void StampDutyNote::endContract(ContractNoteText& out, const ContractContext& c) {
    out.rule(10, 162);
    out.line(QString());
    out.line(clientNetColumns(sums_.bought, sums_.sold, m_.boughtWidth, m_.soldWidth));
    out.line(QString());

    const NoteRow bills = c.lookups.value(kBills);
    // Decided per contract, so one run may hold notes of both kinds when its dates straddle the
    // effect date.
    const bool fromBill =
        stampSource(c.lookups.value(kParameters)[QStringLiteral("FOSTAMPONBILLEFFECTDATE")], c.contract["PDATE"].toDate()) ==
        StampSource::Bill;
    const db::Decimal charges = valueOf(bills["NSETAX"]), sebi = valueOf(bills["TAX1"]), stax = valueOf(bills["STAX"]);
    // One source or the other, never their sum and with no fallback: a contract on the bill side
    // without a bill stamp prints 0.00 even if the ledger holds an entry.
    const db::Decimal stamp = fromBill ? valueOf(bills["STAMP"]) : valueOf(c.lookups.value(kLedgerStamp)["LEDGER_STAMP"]);
    // Starts from the trades' total and takes off brokerage and each levy: total 1000, brokerage
    // 10, STT 2, charges 3, stamp 1, Sebi 1 and service tax 2 leave 981.00. The stamp is the one
    // chosen above, so the source changes the net too.
    const db::Decimal net = sums_.total - sums_.brokerage - sums_.stt - charges - stamp - sebi - stax;

    // The levy and totals lines count as one, so no page ends between or after them.
    out.lineUntested(QStringLiteral(" STT Amount ") + RPAD(common::fixedTwo(sums_.stt), 10) + QStringLiteral("     Transaction Charges ") +
                     RPAD(common::fixedTwo(charges), 10) + QStringLiteral("    Stamp Duty ") + RPAD(common::fixedTwo(stamp), 10) +
                     QStringLiteral("      Service Tax     ") + RPAD(common::fixedTwo(stax), 10));
    // Written uncounted because the levy line before it already counts for both.
    out.uncounted(QStringLiteral(" Sebi Charges ") + RPAD(common::fixedTwo(sebi), 8) + QStringLiteral("     Total Purchase     ") +
                  RPAD(purchaseTotal(sums_.purchase), 10) + QStringLiteral("    Total Sale ") + RPAD(saleTotal(sums_.sale), 10) +
                  QStringLiteral("      Net Total ") + RPAD(common::fixedTwo(net), 16));
    out.endNote();
}

}  // namespace notes::contfo
