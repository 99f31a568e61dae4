// The reference 130-column contract note: a five-line header on every page, one line per trade,
// the rule, quantities and two totals lines; pages of at most 18 counted body lines, each closed
// by the form-feed line, the last page's body filled to 16 lines.

#include "common/text/number_forms.h"
#include "notes/text/contract_note_queries.h"
#include "notes/text/layouts.h"

namespace notes {

namespace {

// The keys tie two methods together: statements() files each lookup under its key and
// endContract() reads the result back under the same one.
const QString kStax = QStringLiteral("stax");
const QString kCharges = QStringLiteral("charges");

QString trimmed(const QVariant& v) { return cellText(v).trimmed(); }

// The totals live in the fields between calls, so the order matters for each contract:
// beginContract clears them, trade adds to them once per row, and endContract prints them.
class Bruna : public TextLayout {
public:
    QString name() const override { return QStringLiteral("BRUNA"); }
    TextFrame frame() const override {
        TextFrame f;
        f.topMargin = 5;
        f.gap = 5;
        f.capacity = 18;
        f.fillBelow = 16;
        f.fillTarget = 16;
        f.closing = TextFrame::Closing::FormFeedLine;
        return f;
    }
    // brunaLayout() hands out one shared const object, while beginContract and trade change
    // fields; a run therefore takes a new object with totals of its own.
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<Bruna>(); }

    // The contract list comes first because the trades and both lookups are built over it. In the
    // lookups a bill without an exchange or segment counts as NFO through coalesce. The brackets
    // around the two LIKE tests must stay: AND binds tighter than OR, so without them an OPTDLY
    // bill of another client or day would join as well.
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override {
        RunStatements st;
        st.list = contractListStatement(owner, filter);
        const RunScope scope{st.list};
        st.trades = BuildContractNoteQuery(db, owner, filter, &scope);
        // The service tax of the client's daily bills of the contract's day and exchange.
        st.lookups << std::pair{kStax, lookupOverList(st.list, QStringLiteral("sum(b.STAX) AS STAX"),
                                                      QStringLiteral("JOIN %1.FOBILL b ON b.CLIENTID = l.PARTY_CD AND b.BDATE = l.PDATE "
                                                                     "AND coalesce(b.EXCHANGE, 'NFO') = l.RUN_EXCH AND (b.BILLNO LIKE 'FDLY%' "
                                                                     "OR b.BILLNO LIKE 'OPTDLY%')")
                                                          .arg(owner))};
        // The transaction charges of the day's FDLY and OPTDLY bills.
        st.lookups << std::pair{kCharges, lookupOverList(st.list, QStringLiteral("sum(r.WNSETAX) AS WNSETAX"),
                                                         QStringLiteral("JOIN %1.PARTYTRN r ON r.PARTY_CD = l.PARTY_CD AND r.TR_DATE = l.PDATE "
                                                                        "AND coalesce(r.SEGMENT, 'NFO') = l.RUN_EXCH AND (r.BILLNO LIKE 'FDLY%' "
                                                                        "OR r.BILLNO LIKE 'OPTDLY%')")
                                                             .arg(owner))};
        return st;
    }

    void beginContract(ContractNoteText& out, const ContractContext& c) override {
        const NoteRow& r = c.contract;
        const QString eight(8, QLatin1Char(' '));
        // The second and third lines are spaced to agree: 8 + 146 = 154 characters stand before
        // the contract number, and 8 + 58 + 23 for the label + 65 = 154 before the date, so both
        // start in column 155 while the texts fit their widths.
        const QStringList header{
            eight + LPAD(trimmed(r["PAR_NAME"]), 100),
            eight + LPAD(trimmed(r["PAR_ADD1"]), 146) + cellText(r["CONTNO"]),
            eight + LPAD(trimmed(r["PAR_ADD2"]), 58) + QStringLiteral("Pan No.            :   ") + LPAD(trimmed(r["ITAXNO"]), 65) +
                dayText(r["PDATE"]),
            eight + LPAD(trimmed(r["PAR_ADD3"]), 58) + QStringLiteral("Unique Client Code :   ") + LPAD(cellText(r["PARTY_CD"]), 15),
            eight + LPAD(trimmed(r["PAR_ADD4"]), 100),
        };
        // The same object serves one contract after another, so without this reset a contract's
        // totals would include those of the contracts before it.
        bought_ = sold_ = purchase_ = sale_ = stt_ = stamp_ = 0;
        traded_ = false;
        // The lines are captured by value, so the callback does not depend on the row after this
        // method returns. Its bool is ignored, which makes the header the same whenever it is
        // asked for.
        out.beginNote([header](bool) { return header; });
    }

    void trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) override {
        // A zero purchase quantity makes the row a sale, and the side then picks the column
        // prefix: col("PRICE") reads SALEPRICE for a sale and PURPRICE for a purchase,
        // col("_BROK") reads SALE_BROK or PUR_BROK.
        const bool sale = valueOf(t["PURQTY"]) == 0;
        const QString side = sale ? QStringLiteral("SELL") : QStringLiteral("BUY");
        const char* p = sale ? "SALE" : "PUR";
        auto col = [&](const char* suffix) { return t[QString::fromLatin1(p) + QLatin1String(suffix)]; };
        const QString qty = sale ? common::plainNumber(boost::multiprecision::abs(valueOf(t["SALEQTY"]))) : plainText(t["PURQTY"]);
        // The security name is cut to its 29 characters before padding, so a long name cannot push
        // the side, quantity and amounts to the right.
        out.line(LPAD(cellText(t["ORDERNO"]), 16) + RPAD(cellText(t["ORDER_TIME"]), 12) + RPAD(cellText(t["TRADENO"]), 15) +
                 RPAD(cellText(t["TRADE_TIME"]), 15) + QString(8, QLatin1Char(' ')) + LPAD(cellText(t["SECURITYNAME"]).left(29), 29) +
                 LPAD(side, 9) + RPAD(qty, 12) + RPAD(amountText(col("PRICE")), 15) + RPAD(amountText(col("VALUE")), 19) +
                 RPAD(amountText(col("_BROK")), 13) + RPAD(amountText(col("STAX")), 10));
        bought_ += valueOf(t["PURQTY"]);
        // Sale quantities keep their sign here and endContract takes the absolute value of the
        // sum: -50 and -25 add up to -75 and print as 75. The two values below are made positive
        // row by row instead.
        sold_ += valueOf(t["SALEQTY"]);
        purchase_ += boost::multiprecision::abs(valueOf(t["PURVALUE"]));
        sale_ += boost::multiprecision::abs(valueOf(t["SALEVALUE"]));
        // STT and stamp duty are assigned, not added, so the last trade row decides: three rows
        // that each carry 12.50 print 12.50, not 37.50.
        stt_ = valueOf(t["TOTALSTT"]);
        stamp_ = valueOf(t["DEBIT"]);
        traded_ = true;
    }

    void endContract(ContractNoteText& out, const ContractContext& c) override {
        // The charges count only when trade() ran for this contract; the service tax below is read
        // without that condition.
        const db::Decimal charges = traded_ ? valueOf(c.lookups.value(kCharges)["WNSETAX"]) : db::Decimal(0);
        const db::Decimal stax = valueOf(c.lookups.value(kStax)["STAX"]);
        const QString blanks25(25, QLatin1Char(' ')), blanks10(10, QLatin1Char(' ')), blanks5(5, QLatin1Char(' '));
        out.rule(10, 130);
        out.line(QString());
        out.line(QStringLiteral("           Client Net  Buy Qty ") + RPAD(common::plainNumber(bought_), 10) + QStringLiteral("  Sale Qty.") +
                 RPAD(common::plainNumber(boost::multiprecision::abs(sold_)), 10));
        out.line(QString());
        // The sign is joined to the number before padding, so it stands directly against the
        // digits. The sale line puts a blank in the same place, which keeps the two amounts
        // aligned.
        out.line(blanks25 + QStringLiteral("Total Purchase        ") + RPAD(QLatin1Char('-') + common::fixedTwo(purchase_), 10) + blanks10 +
                 QStringLiteral("(-)STT Amount                  ") + RPAD(common::fixedTwo(stt_), 10) + blanks5 +
                 QStringLiteral("(-)Transaction Charges         ") + RPAD(common::fixedTwo(charges), 10));
        out.lineUntested(blanks25 + QStringLiteral("Total Sale            ") + RPAD(QLatin1Char(' ') + common::fixedTwo(sale_), 10) + blanks10 +
                         QStringLiteral("(-)Stamp Duty                  ") + RPAD(common::fixedTwo(stamp_), 10) + blanks5 +
                         QStringLiteral("(-)Service Tax                 ") + RPAD(common::fixedTwo(stax), 10));
        out.endNote();
    }

private:
    db::Decimal bought_ = 0, sold_ = 0, purchase_ = 0, sale_ = 0, stt_ = 0, stamp_ = 0;
    bool traded_ = false;
};

}  // namespace

// The static is built on the first call and lives until the program ends, so the reference stays
// valid for callers that keep it.
const TextLayout& brunaLayout() {
    static const Bruna layout;
    return layout;
}

}  // namespace notes
