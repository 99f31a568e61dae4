/*
 * Turns the rows of one bill into display texts. billView walks the lines once, building the cells
 * and running totals, then takes the bill's charges from the last row and works out the net
 * amount. Sums are kept in db::Decimal and turned into text at the end. billKindOf and
 * printTagAllows work as a pair: the first gives the flag position the second tests.
 */
#include "reports/bills/bill_view.h"

#include "platform/db/decimal.h"

namespace bills {

namespace {

// Null and blank values count as zero, so callers need no test before adding them.
db::Decimal number(const QVariant& v) {
    return db::decimalFromText(v.isNull() || v.toString().trimmed().isEmpty() ? QStringLiteral("0") : v.toString());
}
QString money(const db::Decimal& d) { return report::formatValue(db::decimalToText(d), QStringLiteral("0.00")); }
QString plain(const QVariant& v) { return db::decimalToText(number(v)); }

}  // namespace

BillKind billKindOf(const QString& billNo) {
    static const BillKind kinds[] = {{"FDLY", "Client MTM/Difference Bill", 3},
                                     {"FEXP", "Client Future Expiry Bill", 10},
                                     {"OPTDLY", "Option Premium Bill", 4},
                                     {"OPEXP", "Option Expiry Bill", 9},
                                     {"OPTEXAS", "Interim Exercise/Assignment Bill", 5}};
    for (const BillKind& k : kinds)
        if (billNo.startsWith(k.type)) return k;
    // Position 0 makes printTagAllows refuse a client that has a flag string; a null one still
    // prints.
    return {QString(), QStringLiteral("Client MTM/Difference Bill"), 0};
}

bool printTagAllows(const QVariant& printTags, int position) {
    if (printTags.isNull()) return true;
    const QString tags = printTags.toString();
    // Positions count from 1: with "NNY", position 3 reads index 2 and allows, while position 4 is
    // past the end and refuses. The tests before at() keep the index in range.
    return position >= 1 && tags.size() >= position && tags.at(position - 1) == QLatin1Char('Y');
}

QString contractText(const QString& contract, const QString& status, const QString& optionType, const QVariant& strike) {
    if (contract.startsWith(QLatin1String("FUT")))
        return status == QLatin1String("11") ? contract : contract + QStringLiteral("    (") + status + QLatin1Char(')');
    return contract + QLatin1Char('(') + optionType + QLatin1Char('-') + plain(strike) + QLatin1Char(')');
}

BillViewResult billView(const report::Data& rows, bool trnxInOtherCharges) {
    auto at = [&rows](const char* field) {
        const int i = rows.indexOf(QLatin1String(field));
        if (i < 0) throw report::ReportError(std::string("the bill lines have no column ") + field);
        return i;
    };
    const db::Decimal zero = number(0);
    db::Decimal credit = zero, debit = zero, brok = zero, buyTurn = zero, saleTurn = zero;
    BillViewResult v;
    QVariantList last;
    for (const QVariantList& r : rows.rows) {
        const db::Decimal sv = number(r.value(at("SVALUE"))), pv = number(r.value(at("PVALUE")));
        QString debitCell, creditCell;
        // A positive SVALUE is shown as the debit and PVALUE is left out; otherwise PVALUE is the
        // debit and SVALUE the credit. Cells keep their sign but the totals add absolute values:
        // SVALUE -300 with PVALUE 0 shows -300 under credit and adds 300 to the total.
        if (sv > 0) {
            debitCell = db::decimalToText(sv);
            creditCell = QStringLiteral("0");
            debit += abs(sv);
        } else {
            debitCell = db::decimalToText(pv);
            creditCell = db::decimalToText(sv);
            debit += abs(pv);
            credit += abs(sv);
        }
        v.lines << QStringList{contractText(r.value(at("CONTRACT")).toString(), r.value(at("TRADESTATUS")).toString(),
                                            r.value(at("OPTIONTYPE")).toString(), r.value(at("STRIKEPRICE"))),
                               plain(r.value(at("TRN_QTY"))), plain(r.value(at("TRADEPRICE"))),
                               plain(r.value(at("NETPRICE"))), plain(r.value(at("DIFF"))), debitCell, creditCell};
        brok += number(r.value(at("DIFF")));
        buyTurn += number(r.value(at("BUY_TURN")));
        saleTurn += number(r.value(at("SALE_TURN")));
        last = r;
    }
    // Charges belong to the whole bill, so they are read from the last row and not summed over the
    // lines. With no rows they are zero and the column is not looked up.
    auto bill = [&](const char* field) { return last.isEmpty() ? zero : number(last.value(at(field))); };
    v.saleTurnover = money(saleTurn);
    v.buyTurnover = money(buyTurn);
    v.totalCredit = money(credit);
    v.totalDebit = money(debit);
    v.netValue = money(credit - debit);
    v.brokerage = money(brok);
    v.staxBrokerage = money(bill("STAX_BROK"));
    v.stt = money(bill("STTAMT"));
    v.trxnChargesShown = !trnxInOtherCharges;
    v.trxnCharges = money(bill("NSETAX"));
    v.staxTrxnCharges = money(bill("STAX_NSETAX"));
    // With STAMP 10, NSETAX 5 and STAX_NSETAX 1 this shows 16.00 when the flag is set and 10.00
    // when not. The net below subtracts the parts themselves, so the flag does not change it.
    v.otherCharges = money(trnxInOtherCharges ? bill("STAMP") + bill("NSETAX") + bill("STAX_NSETAX") : bill("STAMP"));
    v.staxOtherCharges = money(bill("STAX_STAMP"));
    auto levy = [&](const char* narr, const char* amount, const char* stax) {
        BillLevy l;
        if (!last.isEmpty()) l.narration = last.value(at(narr)).toString();
        l.amount = money(bill(amount));
        l.stax = money(bill(stax));
        return l;
    };
    v.tax1 = levy("TAX1_NARR", "TAX1", "STAX_TAX1");
    v.tax2 = levy("TAX2_NARR", "TAX2", "STAX_TAX2");
    v.totMinBrok = levy("TOTMIN_NARR", "TOTMINBROK", "STAX_TOTMINBROK");
    v.tax3 = levy("TAX3_NARR", "TAX3", "STAX_TAX3");
    v.tax3StaxShown = !v.tax3.narration.isEmpty() && bill("STAX_TAX3") != 0;
    // Each rounded term as the bill shows it, halves to the even neighbour.
    auto r2 = [](const db::Decimal& d) { return db::roundHalfEven(d, 2); };
    // The first three STAX_ terms are added before rounding: 1.004 three times is 3.012 and takes
    // off 3.01, not 3.00. With a net value of 1000.00 and NSETAX 2.345, rounded to 2.34, the
    // result is 994.65. STTAMT and the terms after it are subtracted unrounded, and money formats
    // the result to two decimals.
    const db::Decimal net = r2(db::decimalFromText(v.netValue)) -
                            r2(bill("STAX_BROK") + bill("STAX_NSETAX") + bill("STAX_STAMP")) - r2(bill("NSETAX")) -
                            r2(bill("STAMP")) - bill("STTAMT") - bill("TAX1") - bill("TAX2") - bill("STAX_TAX1") -
                            bill("STAX_TAX2") - bill("TOTMINBROK") - bill("STAX_TOTMINBROK") - bill("TAX3") -
                            bill("STAX_TAX3");
    v.netAmount = money(net);
    return v;
}

}  // namespace bills
