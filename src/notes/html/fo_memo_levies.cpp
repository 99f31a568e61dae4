#include "notes/html/fo_memo_levies.h"

#include "notes/html/html_numbers.h"

namespace notes {

QList<FoLevyRow> memoLevyRows(const FoNoteInput& data, const FoNoteProfile& p, const FoNoteOptions& o, const FoTradeTotals& totals,
                              const db::Decimal& stamp, const QString& narration, const QString& stampText) {
    using db::Decimal;
    const FoClientDay& c = *data.client;
    const FoInstallation& in = *data.installation;
    const QString rightWide = QStringLiteral("<td align=right width=10%>");
    const QString wideRight = QStringLiteral("<td width=10% align=right>");
    const auto firm = [&](const QStringList& patterns) { return firmMatches(o.companyName, patterns); };
    const auto bill = [&](const QString& column) { return numberOf(c.bills.value(column)); };
    QList<FoLevyRow> rows;
    const auto add = [&rows](const QString& label, const QString& cell, bool written, const Decimal& amount, const Decimal& deducted) {
        rows << FoLevyRow{label, cell, written, written ? plainNumber(amount) : QString(), deducted};
    };

    rows << FoLevyRow{QStringLiteral("Net Obligation"), rightWide, !firm(p.hiddenNetObligationFirms), fixedTwo(totals.netObligation), 0};
    add(QStringLiteral("Brokerage Charges"), rightWide, true, totals.totalBrokerage, 0);

    // Service tax: the custodian charges, the bills for some firms, else the service-tax account;
    // deducted whether its row shows or not, and blank when there is no figure at all.
    QVariant stax;
    if (o.custodian) stax = c.custDay.stax;
    else if (firm(p.billServiceTaxFirms)) stax = c.bills.value(QStringLiteral("STAX"));
    else stax = db::decimalToText(data.extras ? data.extras->serviceTax : c.staxLedger);
    rows << FoLevyRow{QStringLiteral("Service Tax"), rightWide, o.mergeServiceTax,
                      stax.isNull() ? QStringLiteral(" ") : plainNumber(numberOf(stax)), numberOf(stax)};

    const Decimal tranx = bill(QStringLiteral("NSETX"));
    const QString tranxLabel = firm(p.otherChargesFirms) ? QStringLiteral("Other Charges ") : QStringLiteral("Transaction Charges ");
    add(tranxLabel, rightWide, !o.tranxInOther, tranx, tranx);
    const Decimal heldTranx = o.tranxInOther ? tranx : Decimal(0);

    // Stamp duty: none where the tax module moved it to the control stamp (NSE); held for the
    // TAX2 row where the installation says so (NSE); else its row, with the held transaction
    // charges.
    const bool controlStamp = p.controlStampTakesStamp && bill(QStringLiteral("CONTROL_STAMP")) != 0;
    const bool stampInTax2 = p.tax2Stamp && in.stampDutyInTax2 && !controlStamp;
    if (controlStamp || stampInTax2) {
        if (o.tranxInOther) add(tranxLabel, rightWide, true, heldTranx, 0);
        if (stampInTax2) add(narration, rightWide, false, 0, stamp);
    } else {
        rows << FoLevyRow{narration, rightWide, true, o.tranxInOther ? plainNumber(stamp + heldTranx) : stampText, stamp};
    }

    const Decimal stt = firm(p.billSttFirms) ? bill(QStringLiteral("STTAMT")) : c.sttDay;
    add(QStringLiteral("STT"), wideRight, true, stt, stt);

    const bool itemised = !o.mergeServiceTax;
    add(QStringLiteral("Stax on Brok"), wideRight, itemised, bill(QStringLiteral("STAX_BROK")), 0);
    add(QStringLiteral("Stax on Truntax"), wideRight, itemised, bill(QStringLiteral("STAX_NSETAX")), 0);
    add(QStringLiteral("Stax on ") + narration, wideRight, itemised, bill(QStringLiteral("STAX_STAMP")), 0);

    // The configurable levies under their narrations: a levy without one, or with a zero total,
    // has no rows and takes nothing off.
    QStringList levies{QStringLiteral("TAX1"), QStringLiteral("TAX2"), QStringLiteral("TOTMINBROK")};
    if (p.tax3) levies << QStringLiteral("TAX3");
    for (const QString& levy : levies) {
        const QString name = esc(in.levyNarration.value(levy));
        const Decimal amount = bill(levy);
        const bool shown = !name.isEmpty() && amount != 0;
        const bool carriesStamp = stampInTax2 && levy == QLatin1String("TAX2");
        add(carriesStamp ? QStringLiteral("CLEARING CHARGES/SOFTWARE & OTHER CHARGES") : name, wideRight, shown,
            carriesStamp ? amount + stamp : amount, shown ? amount : Decimal(0));
        add(QStringLiteral("Stax on ") + name, wideRight, shown && (itemised || levy == QLatin1String("TOTMINBROK")),
            bill(QStringLiteral("STAX_") + levy), 0);
        if (carriesStamp && !shown) add(narration, wideRight, true, stamp, 0);
    }
    return rows;
}

}  // namespace notes
