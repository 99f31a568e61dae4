// WriteFile: no form feed; 72-line pages made by blank lines (the file's first page 65), a
// seven-line client block, 31 counted body lines and the signatory's foot on every page; the note
// closes with the rule, the quantities and the three-line totals.

#include "notes/text/contfo/layouts.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

namespace {

const QList<TradeCell> kLine{{Piece::Blanks, 3},
                             {Piece::OrderNo, 12, Align::Right},
                             {Piece::TradeNo, 9, Align::Right},
                             {Piece::TradeTime, 9, Align::Right},
                             {Piece::Blanks, 6},
                             {Piece::Security, 28},
                             {Piece::Quantity, 21, Align::Right, Cut::None, 0, Only::Purchase, true},
                             {Piece::Quantity, 9, Align::Right, Cut::None, 0, Only::Sale, true},
                             {Piece::Price, 11, Align::Right},
                             {Piece::Brokerage, 10, Align::Right},
                             {Piece::ServiceTax, 12, Align::Right},
                             {Piece::NetDue, 14, Align::Right}};

// The city, and the state in parentheses when there is one.
QString cityAndState(const NoteRow& r) {
    if (r["CITY"].isNull()) return {};
    if (r["STATE"].isNull()) return trimmedText(r["CITY"]);
    return (cellText(r["CITY"]) + QStringLiteral(" (") + cellText(r["STATE"]) + QLatin1Char(')')).trimmed();
}

QStringList header(const NoteRow& r) {
    const QString b(11, QLatin1Char(' '));
    return {b + LPAD(cellText(r["PARTY_CD"]), 93) + cellText(r["CONTNO"]),
            b + LPAD(trimmedText(r["PAR_NAME"]), 93) + dayText(r["PDATE"]),
            b + LPAD(trimmedText(r["PAR_ADD1"]), 90),
            b + LPAD(trimmedText(r["PAR_ADD2"]), 90),
            b + LPAD(trimmedText(r["PAR_ADD3"]), 90),
            b + LPAD(trimmedText(r["PAR_ADD4"]), 90),
            b + LPAD(cityAndState(r), 90)};
}

// The signatory and the place of the firm's parameters; the date is the contract's.
QStringList signatory(const NoteRow& r, const NoteRow& firm) {
    const QString b(121, QLatin1Char(' '));
    return {b + LPAD(cellText(firm["AUTHSIGN1"]), 15), b + LPAD(cellText(firm["PLACE"]), 9), b + dayText(r["PDATE"])};
}

}  // namespace

TextFrame WriteFile::frame() const {
    TextFrame f;
    f.firstTopMargin = 11;
    f.topMargin = 18;
    f.gap = 4;
    f.capacity = 31;
    f.fillBelow = f.fillTarget = 31;
    f.bottomMargin = 9;
    f.closing = TextFrame::Closing::None;
    return f;
}

RunStatements WriteFile::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    RunStatements st;
    st.list = contractListStatement(owner, filter, {QStringLiteral("CITY"), QStringLiteral("STATE")});
    setRunTrades(st, BuildContractNoteQuery, db, owner, filter);
    st.lookups << std::pair{kCharges, chargesOfDay(st.list, owner)} << std::pair{kFirm, firmValues(st.list, owner)};
    return st;
}

void WriteFile::beginContract(ContractNoteText& out, const ContractContext& c) {
    sums_ = {};
    const QStringList top = header(c.contract), foot = signatory(c.contract, c.lookups.value(kFirm));
    out.beginNote([top](bool) { return top; }, [foot] { return foot; });
}

void WriteFile::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    out.line(tradeLine(kLine, t));
    sums_.add(t);
}

void WriteFile::endContract(ContractNoteText& out, const ContractContext& c) {
    // Every closing line but the last is tested, so no body outgrows its page.
    out.rule(10, 130);
    out.line(QString());
    out.line(QString(75, QLatin1Char(' ')) + RPAD(common::plainNumber(sums_.bought), 17) +
             RPAD(common::plainNumber(boost::multiprecision::abs(sums_.sold)), 9));
    out.line(QString());
    out.line(totalsLine(kTotalPurchase, purchaseTotal(sums_.purchase), {kSttAmount, common::fixedTwo(sums_.stt)}));
    out.line(totalsLine(kTotalSale, saleTotal(sums_.sale), {kStampDuty, common::fixedTwo(sums_.stamp)}));
    out.lineUntested(QString(67, QLatin1Char(' ')) + QLatin1Char(' ') + kTransactionCharges +
                     RPAD(common::fixedTwo(dayCharges(c, sums_.traded)), 10));
    out.endNote();
}

}  // namespace notes::contfo
