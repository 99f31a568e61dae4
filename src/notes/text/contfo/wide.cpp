/*
 * Prints the wide notes, with header, totals, foot and printer codes all supplied by the member.
 * The file's opening and closing codes surround the contracts; within each, beginContract() fixes
 * the page top and foot, trade() writes and adds up the rows, and endContract() gathers the
 * amounts into one WideTotals for the member to lay out. The member's header and totals functions
 * are called without a test and must be set; the footer may be empty.
 */
#include "notes/text/contfo/wide.h"

#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Cut before trimming, so leading blanks use up part of the 42: two of them leave at most 40
// characters.
QString addressLine(const NoteRow& contract, const char* column) { return firstOf(contract[QLatin1String(column)], 42).trimmed(); }

QString complianceText(const QString& label, const QVariant& value) {
    // The cut applies to the value alone, so an 8-character label allows 50 in all. A null value
    // drops the label too, leaving no bare caption.
    return value.isNull() ? QString() : (label + firstOf(value, 42)).trimmed();
}

QString totalsSegments(const QList<TotalsSegment>& segments) {
    QString line;
    // The width covers the amount only: a 12-character caption with width 10 takes 22 columns.
    for (const TotalsSegment& s : segments) line += s.caption + RPAD(s.amount, s.width);
    return line;
}

QStringList referenceHeader(const NoteRow& r, const ReferenceHeader& h) {
    const QString five = blanks(5);
    QStringList lines(h.top, QString());
    // These are always eight lines, since an empty address line keeps its place; with the default
    // 3 above and 7 below the block has 18. The contract number follows 5 + 120 + 20 = 145
    // columns, the same offset as the date, so changing one default alone breaks their alignment.
    lines << five + LPAD(cellText(r["PARTY_CD"]), 10)
          << five + LPAD(cellText(r["PAR_NAME"]), 141) << five + LPAD(addressLine(r, "PAR_ADD1"), 42)
          << five + LPAD(addressLine(r, "PAR_ADD2"), 120) << five + LPAD(addressLine(r, "PAR_ADD3"), 42)
          << five + LPAD(addressLine(r, "PAR_ADD4"), 120) + blanks(h.beforeContractNo) + cellText(r["CONTNO"]) << QString()
          << blanks(h.beforeDate) + dayText(r["PDATE"]);
    for (int i = 0; i < h.bottom; ++i) lines << QString();
    return lines;
}

RunStatements WideNote::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    RunStatements st;
    st.list = contractListStatement(owner, filter, m_.listColumns, m_.byContractType);
    setRunTrades(st, BuildContractNoteQuery, db, owner, filter);
    // billColumns must name NSETAX when chargesFromBills is set, and TOTMINBROK for a member that
    // prints processing charges; the default sums STAX only.
    st.lookups << std::pair{kBills, billSums(st.list, owner, {QStringLiteral("FDLY"), QStringLiteral("OPTDLY")}, m_.billColumns)};
    if (!m_.chargesFromBills) st.lookups << std::pair{kCharges, chargesOfDay(st.list, owner)};
    st.lookups << std::pair{kNet, netOfDay(st.list, owner)};
    if (m_.compliance) st.lookups << std::pair{kCompliance, complianceValues(st.list, owner)};
    return st;
}

void WideNote::startOfFile(ContractNoteText& out) {
    if (!m_.openRaw.isEmpty()) out.raw(m_.openRaw);
    if (!m_.openLine.isEmpty()) out.uncounted(m_.openLine);
}

void WideNote::endOfFile(ContractNoteText& out) {
    // The reverse of the opening order: the line first, then the raw codes. Neither counts towards
    // a page.
    if (!m_.closeLine.isEmpty()) out.uncounted(m_.closeLine);
    if (!m_.closeRaw.isEmpty()) out.raw(m_.closeRaw);
}

void WideNote::beginContract(ContractNoteText& out, const ContractContext& c) {
    sums_ = {};
    const QStringList top = m_.header(c.contract, c.lookups.value(kCompliance));
    std::function<QStringList()> footer;
    // The contract row is copied because the foot is built when a page closes, after this call.
    if (m_.footer) footer = [f = m_.footer, contract = c.contract] { return f(contract); };
    out.beginNote([top](bool) { return top; }, footer);
}

void WideNote::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    out.line(tradeLine(m_.line, t));
    sums_.add(t);
}

void WideNote::endContract(ContractNoteText& out, const ContractContext& c) {
    out.rule(2, m_.dashes);
    const NoteRow bills = c.lookups.value(kBills);
    WideTotals v;
    v.stt = sums_.stt;
    // Must follow the same switch as statements(), which leaves out the day's charges look-up when
    // the bills supply them.
    v.charges = m_.chargesFromBills ? valueOf(bills["NSETAX"]) : dayCharges(c, sums_.traded);
    v.stamp = sums_.stamp;
    v.serviceTax = valueOf(bills["STAX"]);
    v.purchase = sums_.purchase;
    v.sale = sums_.sale;
    // The posted net, not one worked out from the amounts above; it covers all exchanges, so it
    // need not equal sale less purchase and levies.
    v.net = valueOf(c.lookups.value(kNet)["NETAMT"]);
    v.processing = valueOf(bills["TOTMINBROK"]);
    // An empty list still writes one blank counted line, because value(0) then yields an empty
    // string.
    const QStringList lines = m_.totals(v);
    // Two totals lines count as one: the note's last page is then a line longer.
    out.lineUntested(lines.value(0));
    for (qsizetype i = 1; i < lines.size(); ++i) out.uncounted(lines[i]);
    out.endNote();
}

}  // namespace notes::contfo
