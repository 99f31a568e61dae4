// The scrip-wise SLB contract note: 72-line pages of continuous stationery without form feeds
// (a top margin of 12 lines, 8 on the file's first page; a 6-line header; a gap of 6; 24 body
// lines; 18 blank lines and a 6-line footer), the trades grouped by security with a "Scrip Total"
// after each group, then the client's totals, charges, net amount and footnotes.

#include "common/session.h"
#include "common/text/number_forms.h"
#include "notes/text/contract_note_queries.h"
#include "notes/text/layouts.h"
#include "platform/db/db.h"

namespace notes {

namespace {

// These names tie statements() to endContract(): each lookup is stored under one of them and read
// back by the same constant.
const QString kServiceTax = QStringLiteral("stax");
const QString kCharges = QStringLiteral("charges");
const QString kOther = QStringLiteral("other");
const QString kStt = QStringLiteral("stt");

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString trimmed(const QVariant& v) { return cellText(v).trimmed(); }

// Writes one note at a time: beginContract sets the page heads and clears the sums, trade prints a
// row and adds to them, endContract prints the totals. The sums live in members, so the rows of
// two notes must not be mixed in one object.
class ScripWise : public TextLayout {
public:
    QString name() const override { return QStringLiteral("WriteScripWiseContractNote"); }
    TextFrame frame() const override {
        TextFrame f;
        // Margin 12, header 6, gap 6, body 24, bottom 18 and footer 6 make 72 lines; with its top
        // margin of 8 the first page makes 68.
        f.topMargin = 12;
        f.firstTopMargin = 8;
        f.gap = 6;
        f.capacity = 24;
        f.fillBelow = 24;
        f.fillTarget = 24;
        f.bottomMargin = 18;
        f.closing = TextFrame::Closing::None;
        return f;
    }
    // The shared object is const while the writing methods change members, so a run needs an
    // object of its own with empty sums.
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<ScripWise>(); }

    RunStatements statements(const QSqlDatabase&, const QString& owner, const ContractNoteFilter& filter) const override {
        RunStatements st;
        // The notes of the from-date alone (and the client range), by client, date and number.
        QString where = QStringLiteral("f.PDATE = ?");
        QVariantList args{filter.from()};
        if (!filter.clientFrom.isEmpty()) {
            where += QStringLiteral(" AND p.PAR_CODE BETWEEN ? AND ?");
            args << filter.clientFrom << db::bindValue(filter.clientTo);
        }
        // DISTINCT ON keeps the first row for each client, day and exchange, as the inner ORDER BY
        // ranks them: of serial numbers 7, 3 and null, the note with 3 stays. A missing exchange
        // counts as NFO. PostgreSQL wants the DISTINCT ON expressions at the front of that ORDER
        // BY.
        st.list.sql = QStringLiteral(
                          "SELECT c.* FROM (SELECT DISTINCT ON (f.PARTY_CD, f.PDATE, coalesce(f.EXCHANGE, 'NFO')) f.PARTY_CD, p.PAR_NAME, "
                          "p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, f.PDATE, f.CONTNO, coalesce(f.EXCHANGE, 'NFO') AS RUN_EXCH, "
                          "%3 AS RUN_KEY "
                          "FROM %1.FOPARTYCONT f JOIN %1.PARTYMST p ON p.PAR_CODE = f.PARTY_CD WHERE %2 "
                          "ORDER BY f.PARTY_CD, f.PDATE, coalesce(f.EXCHANGE, 'NFO'), f.CONTSLNO NULLS LAST, f.CONTNO) c")
                          .arg(owner, where,
                               runKey(QStringLiteral("f.PARTY_CD"), QStringLiteral("f.PDATE"), QStringLiteral("coalesce(f.EXCHANGE, 'NFO')")));
        st.list.args = args;
        const QString order = QStringLiteral("PARTY_CD, PDATE, CONTNO, RUN_EXCH");
        // The replace puts the alias before the later columns, and the first one's is written out:
        // "PARTY_CD, PDATE" becomes "c.PARTY_CD, c.PDATE". The trades use the same list with r, so
        // they follow the order of the notes.
        st.list.sql += QStringLiteral(" ORDER BY c.") + QString(order).replace(QStringLiteral(", "), QStringLiteral(", c."));

        // The normal and modified trades of each note, by security and time; the note's place in
        // the list is one whole number to sort on (runKeysJoin).
        QString restrict;
        QVariantList restrictArgs;
        const common::Session& s = common::session();
        if (s.USERFLAG == QLatin1String("BRANCH")) {
            restrict = QStringLiteral(" AND p.BRANCHIND = ?");
            restrictArgs << s.BRANCHNAME;
        } else if (s.USERFLAG == QLatin1String("SUBBRANCH")) {
            restrict = QStringLiteral(" AND p.SUBBRANCHIND = ?");
            restrictArgs << s.subbranchname;
        }
        // A positive TRN_QTY is a buy. SELLQTY keeps its minus sign, while TOTAL and NET turn the
        // sign round: buying 100 at 5 gives a TOTAL of -500, selling 100 at 5 (TRN_QTY -100) gives
        // 500. Instruments other than SLB and FUT get strike and option type in the name, a strike
        // of 120.00 shown as 120.
        st.trades.sql =
            QStringLiteral(
                "SELECT t.ORDERNO, t.ORDER_TIME, t.TRADENO, t.TRADE_TIME, "
                "CASE WHEN left(t.INSTRUMENT_TYPE, 3) IN ('SLB', 'FUT') THEN t.SECURITYNAME "
                "  ELSE concat(t.SECURITYNAME, '-', trim_scale(t.STRIKEPRICE), '-', t.OPTIONTYPE) END AS SECNAME, "
                "CASE WHEN t.TRN_QTY > 0 THEN t.TRN_QTY ELSE 0 END AS BUYQTY, CASE WHEN t.TRN_QTY > 0 THEN 0 ELSE t.TRN_QTY END AS SELLQTY, "
                "t.TRADEPRICE, -(t.TRN_QTY * t.TRADEPRICE) AS TOTAL, t.TRN_BROK, -(t.TRN_QTY * t.NETPRICE) AS NET, l.RUN_KEY "
                "FROM %1.SLBTRNMAST t JOIN %1.PARTYMST p ON p.PAR_CODE = t.CLIENTCODE %2 "
                "WHERE t.TRADESTATUS IN ('11', '12')%3 "
                "ORDER BY l.RUN_ORD, t.SECURITYNAME, t.TRADE_TIME, t.TRADENO, t.ROWID")
                .arg(owner,
                     runKeysJoin(st.list.sql, QStringLiteral("r.") + QString(order).replace(QStringLiteral(", "), QStringLiteral(", r."))),
                     restrict);
        // The list's SQL goes into the join, ahead of the WHERE clause, so its arguments come
        // before the branch argument.
        st.trades.args = st.list.args + restrictArgs;

        // The four charges of the note's client, day and exchange.
        auto ledger = [&](const QString& values, const QString& on) {
            // Both values go in by one arg call, which does not search the inserted text for
            // markers; a %1 inside the condition must therefore be filled by the caller, as the
            // service tax does.
            return lookupOverList(st.list, values,
                                  QStringLiteral("JOIN %1.PARTYTRN r ON %2 AND coalesce(r.SEGMENT, 'NFO') = l.RUN_EXCH").arg(owner, on));
        };
        // Service tax is summed on the account named by STAXCD, with the client in ETAX_CLIENT;
        // the other ledger sums find the client in PARTY_CD.
        st.lookups << std::pair{kServiceTax, ledger(QStringLiteral("sum(r.CREDIT) AS AMOUNT"),
                                                    QStringLiteral("r.ETAX_CLIENT = l.PARTY_CD AND r.TR_DATE = l.PDATE AND r.TRN_TYPE = 'F' "
                                                                   "AND r.PARTY_CD = (SELECT STAXCD FROM %1.PARA LIMIT 1)")
                                                        .arg(owner))};
        st.lookups << std::pair{kCharges, ledger(QStringLiteral("sum(r.WNSETAX) AS AMOUNT"),
                                                 QStringLiteral("r.PARTY_CD = l.PARTY_CD AND r.TR_DATE = l.PDATE AND r.TRN_TYPE = 'F' "
                                                                "AND r.TRN_FLAG = 'S'"))};
        st.lookups << std::pair{kOther, ledger(QStringLiteral("sum(r.DEBIT) AS AMOUNT"),
                                               QStringLiteral("r.PARTY_CD = l.PARTY_CD AND r.VALUE_DATE = l.PDATE AND r.TRN_FLAG = 'F' "
                                                              "AND r.SCRIPCD = 'F&OSTM'"))};
        // STT comes from a table of its own, so it bypasses ledger; the type in the filter is
        // bound to the one placeholder.
        st.lookups << std::pair{kStt, lookupOverList(st.list, QStringLiteral("sum(s.TOTALSTT) AS AMOUNT"),
                                                     QStringLiteral("JOIN %1.STTFILEFO s ON s.CLIENTCODE = l.PARTY_CD AND s.STTDATE = l.PDATE "
                                                                    "AND s.RECORDTYPE = '20' AND coalesce(s.EXCHANGE, 'NFO') = l.RUN_EXCH "
                                                                    "AND s.TYPE = ?")
                                                         .arg(owner),
                                                     {filter.sttType})};
        return st;
    }

    void beginContract(ContractNoteText& out, const ContractContext& c) override {
        const NoteRow& r = c.contract;
        const QString contno = cellText(r["CONTNO"]);
        const QString day = dayText(r["PDATE"]);
        const QString code = cellText(r["PARTY_CD"]);
        // 18 + 129 and 13 + 134 both make 147 characters, which puts the note number, its part and
        // the date at one position on the right.
        QStringList client{blanks(18) + LPAD(code, 129)};
        for (const char* col : {"PAR_NAME", "PAR_ADD1", "PAR_ADD2", "PAR_ADD3", "PAR_ADD4"})
            client << blanks(13) + LPAD(trimmed(r[QLatin1String(col)]), 134);
        // mid(4, 6) takes the fifth to tenth characters: "ABCD123456" gives "123456" here and
        // "1234" with the mid(4, 4) of later pages. A number of four characters or fewer gives an
        // empty text. Later pages also carry the date two lines higher.
        const QStringList first{client[0] + contno, client[1], client[2] + contno.mid(4, 6), client[3] + day, client[4], client[5]};
        const QStringList next{client[0] + contno, client[1] + day, client[2] + contno.mid(4, 4), client[3], client[4], client[5]};
        const QStringList footer{blanks(151) + contno, QString(), blanks(151) + day, blanks(151), blanks(151) + code, blanks(1)};
        // The lists are captured by value, so the callbacks stay valid after this method has
        // returned.
        out.beginNote([first, next](bool firstPage) { return firstPage ? first : next; }, [footer] { return footer; });
        previous_.clear();
        written_ = false;
        scripBuy_ = scripSell_ = scripNet_ = 0;
        buyQty_ = sellQty_ = buyValue_ = sellValue_ = 0;
    }

    void trade(ContractNoteText& out, const ContractContext&, const NoteRow& t) override {
        const QString secname = cellText(t["SECNAME"]);
        // The total of a security is printed when the next one begins. written_ guards the first
        // trade, which has no group before it. The name includes an option's strike and type, so
        // another strike closes the group too.
        if (written_ && secname != previous_) scripTotal(out);
        out.line(RPAD(cellText(t["ORDERNO"]), 16) + blanks(3) + RPAD(cellText(t["ORDER_TIME"]), 10) + RPAD(cellText(t["TRADENO"]), 10) +
                 blanks(8) + RPAD(cellText(t["TRADE_TIME"]), 10) + blanks(2) + LPAD(secname.trimmed(), 28) + RPAD(plainText(t["BUYQTY"]), 8) +
                 RPAD(plainText(t["SELLQTY"]), 11) + RPAD(amountText(t["TRADEPRICE"]), 15) + RPAD(amountText(t["TOTAL"]), 16) +
                 RPAD(amountText(t["TRN_BROK"]), 11));
        const db::Decimal buy = valueOf(t["BUYQTY"]), sell = valueOf(t["SELLQTY"]);
        scripBuy_ += buy;
        scripSell_ += sell;
        // The scrip net rests on NETPRICE, the note's buy and sale values on TRADEPRICE and
        // TRN_BROK.
        scripNet_ += valueOf(t["NET"]);
        buyQty_ += buy;
        sellQty_ += sell;
        // The sign of TOTAL is dropped because the choice of sum already tells the side: a buy
        // with TOTAL -500 and brokerage 20 adds 520 to buyValue_.
        const db::Decimal total = boost::multiprecision::abs(valueOf(t["TOTAL"]));
        if (buy != 0) buyValue_ += total + valueOf(t["TRN_BROK"]);
        else sellValue_ += (sell == 0 ? db::Decimal(0) : total) + valueOf(t["TRN_BROK"]);
        previous_ = secname;
        written_ = true;
    }

    void endContract(ContractNoteText& out, const ContractContext& c) override {
        // trade() closes a group when another follows, so the last one is closed here.
        scripTotal(out);
        out.line(blanks(34) + QStringLiteral("Total Sale Qty.") + RPAD(common::plainNumber(sellQty_), 10) + blanks(5) +
                 QStringLiteral("Total Purchage Qty") + RPAD(common::plainNumber(buyQty_), 10) + blanks(5) + QStringLiteral("Total Sale ") +
                 blanks(5) + RPAD(common::fixedTwo(sellValue_), 15) + blanks(5) + QStringLiteral(" Total Purchage") + blanks(5) +
                 RPAD(common::fixedTwo(buyValue_), 15));
        out.rule(10, 166);
        auto amount = [&](const QString& name) { return valueOf(c.lookups.value(name)[QStringLiteral("AMOUNT")]); };
        const db::Decimal stax = amount(kServiceTax), charges = amount(kCharges), other = amount(kOther), stt = amount(kStt);
        // STT is shown but, as on the broker's stationery, not deducted from the net amount.
        const db::Decimal net = sellValue_ - buyValue_ - (stax + charges + other);
        out.line(blanks(5) + QStringLiteral("Service Tax") + RPAD(common::fixedTwo(stax), 10) + QStringLiteral("   Transaction Charges ") +
                 RPAD(common::fixedTwo(charges), 10) + QStringLiteral("   Other Charges") + RPAD(common::fixedTwo(other), 10) + QStringLiteral("   STT ") +
                 RPAD(common::fixedTwo(stt), 10) + QStringLiteral("   Net Amount ") + RPAD(common::fixedTwo(net), 10));
        out.line(QString());
        out.line(QStringLiteral("    * Total amount for normal and T2T transaction for the day"));
        out.lineUntested(QStringLiteral("    Printout At Client Request of Previously issued Digitally Signed Electronic Contract Note"));
        out.endNote();
    }

private:
    // Clears the three scrip sums after printing them; the note's four sums run on until the next
    // beginContract.
    void scripTotal(ContractNoteText& out) {
        out.rule(10, 166);
        out.line(blanks(56) + QStringLiteral("Scrip Total") + blanks(22) + RPAD(common::plainNumber(scripBuy_), 6) +
                 RPAD(common::plainNumber(scripSell_), 11) + QStringLiteral("     Scrip Net ") + RPAD(common::fixedTwo(scripNet_), 11));
        scripBuy_ = scripSell_ = scripNet_ = 0;
        out.rule(10, 166);
    }

    QString previous_;
    bool written_ = false;
    db::Decimal scripBuy_ = 0, scripSell_ = 0, scripNet_ = 0;
    db::Decimal buyQty_ = 0, sellQty_ = 0, buyValue_ = 0, sellValue_ = 0;
};

}  // namespace

const TextLayout& scripWiseLayout() {
    static const ScripWise layout;
    return layout;
}

}  // namespace notes
