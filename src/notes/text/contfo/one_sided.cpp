/*
 * Prints a contract note with one line per trade, driven by the member data the class is built
 * with. statements() prepares the contract list, the trade query and the look-ups the member's
 * totals need. For a contract, beginContract() clears the sums and sets up the page top and foot,
 * trade() prints a row and adds it, and endContract() prints the totals. That order matters
 * because the three share sums_. tradeLine() and isSale() also exist as free functions without
 * state, which RuleTotalsNote uses too.
 */
#include "notes/text/contfo/one_sided.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/note_lines.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

namespace {

// The STT the wide stationery prints beside each sale: 0.017 per cent of its value, none on
// exercise, assignment, closing or carried trades.
db::Decimal saleStt(const NoteRow& t, bool sale) {
    // The status is trimmed before the comparison, since the list holds bare two-letter codes and
    // a padded one would not match.
    static const QStringList none{QStringLiteral("EX"), QStringLiteral("AS"), QStringLiteral("BF"), QStringLiteral("CF"),
                                  QStringLiteral("CL")};
    if (!sale || none.contains(cellText(t["TRADESTATUS"]).trimmed())) return 0;
    // The rate is built from text, so it is exactly 0.00017 and not a rounded binary fraction. A
    // sale of 50 at 200 is worth 10000 and gives 1.70.
    return boost::multiprecision::abs(valueOf(t["SALEQTY"]) * valueOf(t["SALEPRICE"])) * db::Decimal("0.00017");
}

// The trade columns a line of these cells and the note's sums read.
QStringList lineReads(const QList<TradeCell>& cells) {
    QStringList reads = NoteSums::tradeReads();
    for (const TradeCell& cell : cells) {
        // A new piece needs a case here as well as in tradeLine(), so that the trade query is
        // asked for the columns it prints.
        switch (cell.piece) {
            // These add nothing: they print fixed text or read the quantity and value columns that
            // tradeReads() already lists.
            case Piece::Blanks:
            case Piece::Side:
            case Piece::Quantity:
            case Piece::BoughtQty:
            case Piece::SoldQty:
            case Piece::Value: break;
            case Piece::OrderNo: reads << QStringLiteral("ORDERNO"); break;
            case Piece::OrderTime: reads << QStringLiteral("ORDER_TIME"); break;
            case Piece::TradeNo: reads << QStringLiteral("TRADENO"); break;
            case Piece::TradeTime: reads << QStringLiteral("TRADE_TIME"); break;
            case Piece::Security: reads << QStringLiteral("SECURITYNAME"); break;
            case Piece::Price:
            case Piece::GrossValue: reads << QStringLiteral("PURPRICE") << QStringLiteral("SALEPRICE"); break;
            case Piece::Brokerage: reads << QStringLiteral("PUR_BROK") << QStringLiteral("SALE_BROK"); break;
            case Piece::ServiceTax:
            case Piece::NetAmount:
            case Piece::NetDue: reads << QStringLiteral("PURSTAX") << QStringLiteral("SALESTAX"); break;
            case Piece::NetPrice: reads << QStringLiteral("NETPRICE"); break;
            case Piece::SaleStt: reads << QStringLiteral("TRADESTATUS") << QStringLiteral("SALEPRICE"); break;
        }
    }
    return reads;
}

}  // namespace

// Only the purchase quantity is tested, so a row with both quantities 0 counts as a sale.
bool isSale(const NoteRow& t) { return valueOf(t["PURQTY"]) == 0; }

db::Decimal netAmount(const NoteRow& t) {
    // A purchase of 1000 with tax 5 gives 1005, a sale with the same figures 995.
    return isSale(t) ? valueOf(t["SALEVALUE"]) - valueOf(t["SALESTAX"]) : valueOf(t["PURVALUE"]) + valueOf(t["PURSTAX"]);
}

RunStatements OneSidedNote::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    RunStatements st;
    // Set first, because the look-ups below are built over this list.
    st.list = contractListStatement(owner, filter, m_.listColumns);
    if (m_.trades == TradeSource::NoStt) setRunTrades(st, BuildTradeListQueryNoStt, db, owner, filter);
    else setRunTrades(st, BuildContractNoteQuery, db, owner, filter, lineReads(m_.line));
    if (!m_.billColumns.isEmpty()) st.lookups << std::pair{kBills, billSums(st.list, owner, m_.billKinds, m_.billColumns)};
    // One charges look-up serves all four parts, so the loop stops at the first that shows it. If
    // none does, the look-up is left out.
    for (const TotalsPart* p : {&m_.purchaseMiddle, &m_.purchaseRight, &m_.saleMiddle, &m_.saleRight})
        if (p->amount == Amount::Charges) {
            st.lookups << std::pair{kCharges, chargesOfDay(st.list, owner)};
            break;
        }
    if (m_.netTotal) st.lookups << std::pair{kNet, netOfDay(st.list, owner)};
    if (m_.firm) st.lookups << std::pair{kFirm, firmValues(st.list, owner)};
    return st;
}

void OneSidedNote::startOfFile(ContractNoteText& out) {
    for (int i = 0; i < m_.startBlanks; ++i) out.uncounted(QString());
}

void OneSidedNote::beginContract(ContractNoteText& out, const ContractContext& c) {
    // endContract() prints from these, so the previous contract's figures must be gone before the
    // first trade is added.
    sums_ = {};
    // Copied so that the functions below can be called for later pages, after this method has
    // returned.
    const NoteRow contract = c.contract, firm = c.lookups.value(kFirm);
    const auto header = m_.header;
    ContractNoteText* page = &out;
    std::function<QStringList()> footer;
    // Without a member footer the function stays empty. Wrapping an unset one would hide that and
    // throw when called.
    if (m_.footer) footer = [f = m_.footer, contract, firm] { return f(contract, firm); };
    // The page number is asked for when a top is built, not now, so later pages get their own.
    // `out` is held by pointer and must outlive these functions.
    out.beginNote([header, contract, firm, page](bool first) { return header(contract, firm, first, page->page()); }, footer);
}

// Qualified because the member function hides the free one of the same name.
QString OneSidedNote::tradeLine(const NoteRow& t) const { return contfo::tradeLine(m_.line, t, m_.buy, m_.sell); }

QString tradeLine(const QList<TradeCell>& cells, const NoteRow& t, const QString& buy, const QString& sell) {
    const bool sale = isSale(t);
    auto side = [&](const char* purchase, const char* saleColumn) { return t[QLatin1String(sale ? saleColumn : purchase)]; };
    const db::Decimal qty = boost::multiprecision::abs(valueOf(side("PURQTY", "SALEQTY")));
    QString line;
    for (const TradeCell& cell : cells) {
        QString text;
        // A cell meant for the other side still fills its width, so the cells after it keep their
        // columns.
        if (cell.only == (sale ? Only::Purchase : Only::Sale)) {
            line += QString(cell.width, QLatin1Char(' '));
            continue;
        }
        switch (cell.piece) {
            case Piece::Blanks: break;
            case Piece::OrderNo: text = cellText(t["ORDERNO"]); break;
            case Piece::OrderTime: text = cellText(t["ORDER_TIME"]); break;
            case Piece::TradeNo: text = cellText(t["TRADENO"]); break;
            case Piece::TradeTime: text = cellText(t["TRADE_TIME"]); break;
            case Piece::Security: text = cellText(t["SECURITYNAME"]); break;
            case Piece::Side: text = sale ? sell : buy; break;
            case Piece::Quantity: text = cell.emptyWhenZero && qty == 0 ? QString() : common::plainNumber(qty); break;
            case Piece::BoughtQty: text = sale ? QStringLiteral(" ") : common::plainNumber(qty); break;
            case Piece::SoldQty: text = sale ? common::plainNumber(qty) : QStringLiteral(" "); break;
            case Piece::Price: {
                const QVariant price = side("PURPRICE", "SALEPRICE");
                text = cell.emptyWhenZero && valueOf(price) == 0 ? QString() : amountText(price);
                break;
            }
            case Piece::Value: text = amountText(side("PURVALUE", "SALEVALUE")); break;
            case Piece::GrossValue: text = common::fixedTwo(boost::multiprecision::abs(valueOf(side("PURPRICE", "SALEPRICE")) * qty)); break;
            case Piece::Brokerage: text = amountText(side("PUR_BROK", "SALE_BROK")); break;
            case Piece::ServiceTax: text = amountText(side("PURSTAX", "SALESTAX")); break;
            case Piece::NetAmount: text = common::fixedTwo(netAmount(t)); break;
            case Piece::NetDue:
                // The choice rests on SALEVALUE, not on isSale(). With SALEVALUE 0, PURVALUE 1000
                // and PURSTAX 5 the text is -1005.00.
                text = valueOf(t["SALEVALUE"]) != 0 ? common::fixedTwo(valueOf(t["SALEVALUE"]) - valueOf(t["SALESTAX"]))
                                                    : QLatin1Char('-') + common::fixedTwo(valueOf(t["PURVALUE"]) + valueOf(t["PURSTAX"]));
                break;
            case Piece::NetPrice: text = amountText(t["NETPRICE"]); break;
            case Piece::SaleStt: text = common::fixedTwo(saleStt(t, sale)); break;
        }
        // Cuts come before padding, so `keep` counts the text's own characters and not the blanks
        // added to reach the width.
        if (cell.cut == Cut::First) text = text.left(cell.keep);
        if (cell.cut == Cut::Last) text = text.right(cell.keep);
        // With keep 5, 1234567 becomes 23456, starting at 7 - 5 - 1 = 1. A text of 5 characters or
        // fewer stays whole, last character included.
        if (cell.cut == Cut::BeforeLast && text.size() > cell.keep) text = text.mid(text.size() - cell.keep - 1, cell.keep);
        line += cell.align == Align::Left ? LPAD(text, cell.width) : RPAD(text, cell.width);
    }
    return line;
}

void OneSidedNote::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    out.line(tradeLine(t));
    sums_.add(t);
}

// Stt, Charges and Stamp depend on the trades added so far, so they are final only after the
// contract's last row. The bill amounts come from the look-up alone.
QString OneSidedNote::amount(Amount a, const ContractContext& c) const {
    const NoteRow bills = c.lookups.value(kBills);
    switch (a) {
        case Amount::Stt: return common::fixedTwo(sums_.stt);
        case Amount::Charges:
            return common::fixedTwo(dayCharges(c, sums_.traded));
        case Amount::Stamp: return common::fixedTwo(sums_.stamp);
        case Amount::BillStax: return amountText(bills["STAX"]);
        case Amount::BillNsetax: return amountText(bills["NSETAX"]);
        case Amount::BillStt: return amountText(bills["STTAMT"]);
        case Amount::BillStamp: return amountText(bills["STAMP"]);
    }
    return {};
}

void OneSidedNote::endContract(ContractNoteText& out, const ContractContext& c) {
    out.rule(10, 130);
    out.line(QString());
    out.line(clientNetLine(sums_.bought, sums_.sold));
    out.line(QString());
    // Amounts are worked out even for a part with an empty caption; totalsLine() then drops them.
    out.line(totalsLine(kTotalPurchase, purchaseTotal(sums_.purchase), {m_.purchaseMiddle.caption, amount(m_.purchaseMiddle.amount, c)},
                        {m_.purchaseRight.caption, amount(m_.purchaseRight.amount, c)}));
    const QString sale = totalsLine(kTotalSale, saleTotal(sums_.sale), {m_.saleMiddle.caption, amount(m_.saleMiddle.amount, c)},
                                    {m_.saleRight.caption, amount(m_.saleRight.amount, c)});
    // The closing line is the one written untested, so the sale line takes the tested call only
    // when a net line follows it.
    if (m_.netTotal) {
        out.line(sale);
        out.lineUntested(totalsLine(kNetTotal, amountText(c.lookups.value(kNet)["NETAMT"])));
    } else {
        out.lineUntested(sale);
    }
    out.endNote();
}

}  // namespace notes::contfo
