// YARNEL: a client block beside the client's branch address with the compliance lines, ten
// counted lines a page, the dated foot, the form feed leading the next page's block; the note
// closes with the client's net quantities and amount and the day's STT.

#include "notes/text/contfo/layouts.h"

#include "common/text/number_forms.h"
#include "notes/text/contfo/second_queries.h"
#include "notes/text/contract_note_queries.h"

namespace notes::contfo {

namespace {

// The last 13 characters of the order number in a field of 12.
const QList<TradeCell> kLine{{Piece::OrderNo, 12, Align::Left, Cut::Last, 13},
                             {Piece::OrderTime, 10, Align::Right},
                             {Piece::TradeNo, 10, Align::Right},
                             {Piece::TradeTime, 10, Align::Right},
                             {Piece::Quantity, 9, Align::Right, Cut::None, 0, Only::Purchase, true},
                             {Piece::Price, 9, Align::Right, Cut::None, 0, Only::Purchase, true},
                             {Piece::Blanks, 2},
                             {Piece::Security, 34},
                             {Piece::Brokerage, 10, Align::Right},
                             {Piece::ServiceTax, 8, Align::Right},
                             {Piece::Quantity, 8, Align::Right, Cut::None, 0, Only::Sale, true},
                             {Piece::Price, 9, Align::Right, Cut::None, 0, Only::Sale, true},
                             {Piece::NetAmount, 15, Align::Right}};

// Used for the foot alone. The trade date inside the client block is built separately in header,
// so moving one leaves the other where it is.
QString dateLine(const NoteRow& r) { return QString(26, QLatin1Char(' ')) + dayText(r["PDATE"]); }

// Merges four rows into nine lines: the contract gives the left side, the branch its address and
// phone, the compliance row the officer and mail lines, and the firm its PAN. The client's name
// starts on the second line, beside the branch's second address line. On the first three lines the
// left part is 120 columns wide, 120 blanks or 2 + 118, which lines the branch address up at
// column 121.
QStringList header(const NoteRow& r, const NoteRow& branch, const NoteRow& compliance, const NoteRow& firm) {
    const QString two(2, QLatin1Char(' ')), left(66, QLatin1Char(' '));
    // A null ITAXNO gives an empty text, so the label is not printed without a number; the padding
    // further down still holds the field's place on the line.
    const QString pan = r["ITAXNO"].isNull() ? QString() : (QStringLiteral("PAN No.-") + cellText(r["ITAXNO"])).trimmed();
    QStringList lines{
        QString(120, QLatin1Char(' ')) + LPAD(trimmedText(branch["ADD1"]), 100),
        two + LPAD(trimmedText(r["PAR_NAME"]), 118) + LPAD(trimmedText(branch["ADD2"]), 100),
        two + LPAD(trimmedText(r["PAR_ADD1"]), 118) + LPAD(trimmedText(branch["ADD3"]), 100),
        two + LPAD(trimmedText(r["PAR_ADD2"]), 3) + two + LPAD(trimmedText(r["PAR_ADD3"]), 107) + LPAD(trimmedText(branch["PHNOS"]), 100),
        two + LPAD(trimmedText(r["PAR_ADD4"]), 13) + RPAD(trimmedText(r["PINCODE"]), 10) + QString(36, QLatin1Char(' ')) +
            QStringLiteral("Email Id for Investor Grievances: ") + LPAD(trimmedText(compliance["GRIV_EMAIL"]), 100),
        two + LPAD(pan, 9) + two + QStringLiteral("UCC:") + LPAD(cellText(r["PARTY_CD"]), 8) + QStringLiteral("Backoffice Code:") +
            LPAD(cellText(r["PARTY_CD"]), 11) + QStringLiteral("TM PAN NO. : ") + LPAD(cellText(firm["PANNO"]), 10) +
            QString(22, QLatin1Char(' ')) + QStringLiteral("Contract No :") + cellText(r["CONTNO"]),
        left + QStringLiteral("Compliance Officer :") + LPAD(trimmedText(compliance["COMP_OFF_NAME"]), 12) + QString(4, QLatin1Char(' ')) +
            QStringLiteral("Trade Date  :") + dayText(r["PDATE"]),
        left + QStringLiteral("Email :") + LPAD(trimmedText(compliance["COMP_OFF_EMAIL"]), 100),
        left + QStringLiteral("Phone :") + LPAD(trimmedText(compliance["COMP_OFF_CONT_NO"]), 100),
    };
    return lines;
}

}  // namespace

// The page's shape, used together with the closing lines of endContract, which count towards the
// same ten.
TextFrame YARNEL::frame() const {
    TextFrame f;
    f.gap = 3;
    // Capacity and both fill values hold the same number; a new page length has to change this
    // line and the next together.
    f.capacity = 10;
    f.fillBelow = f.fillTarget = 10;
    f.bottomMargin = 9;
    f.closing = TextFrame::Closing::LeadingFormFeed;
    f.noteEndsWithFormFeedLine = true;
    return f;
}

// The list statement has to be set first, because the three look-ups are built from it. Their keys
// are the ones beginContract reads back, so a key changed here must change there too.
RunStatements YARNEL::statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const {
    RunStatements st;
    // PINCODE is asked for as an extra column because header prints it beside the fourth address
    // line.
    st.list = contractListStatement(owner, filter, {QStringLiteral("PINCODE")}, true, true);
    setRunTrades(st, BuildContractNoteQuery, db, owner, filter);
    st.lookups << std::pair{kBranch, branchOf(st.list, owner)} << std::pair{kCompliance, complianceValues(st.list, owner)}
               << std::pair{kFirm, firmValues(st.list, owner)};
    return st;
}

// Clears the running sums, then builds the block and the foot once for the whole contract.
void YARNEL::beginContract(ContractNoteText& out, const ContractContext& c) {
    // The same object serves one contract after another; without this and the next line the
    // previous contract's quantities, STT and net amount would run into this one's closing lines.
    sums_ = {};
    net_ = 0;
    const QStringList top = header(c.contract, c.lookups.value(kBranch), c.lookups.value(kCompliance), c.lookups.value(kFirm));
    const QString foot = dateLine(c.contract);
    // Both callables hold copies of the finished texts, so they stay usable for later pages after
    // this method's locals are gone. The page flag is ignored: continuation pages carry the same
    // nine lines as the first.
    out.beginNote([top](bool) { return top; }, [foot] { return QStringList{foot}; });
}

// The sums grow across page breaks, since only beginContract clears them, and so the closing lines
// cover the whole contract and not just its last page.
void YARNEL::trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) {
    out.line(tradeLine(kLine, t));
    sums_.add(t);
    net_ += netAmount(t);
}

// Everything printed here was gathered by trade; the context is not needed. The lines must come
// before endNote, as they belong to the note's body.
void YARNEL::endContract(ContractNoteText& out, const ContractContext&) {
    // Each closing line is counted after it is written, so every page keeps its ten body lines.
    out.line(QString());
    // The net amount travels as the tail of the quantity line: 14 blanks, then a field of 10.
    out.line(clientNetColumns(sums_.bought, sums_.sold, 31, 71, QString(14, QLatin1Char(' ')) + RPAD(common::fixedTwo(net_), 10)));
    // The last closing line goes out without the page test that the two lines above it pass
    // through.
    out.lineUntested(totalsLine(kSttAmount, common::fixedTwo(sums_.stt)));
    out.endNote();
}

}  // namespace notes::contfo
