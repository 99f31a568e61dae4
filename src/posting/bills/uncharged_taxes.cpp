/*
 * Compares, bill by bill, what a client is marked for with what the bill carries, and turns each
 * gap it can explain into a note for the operator. The settings that hold for the whole run (Tax
 * Detail rows, GST rates, transaction-charge rate, stamp duty date) are settled before the bills
 * are walked. One query gives the facts of each bill, the loop sorts the clients into one list per
 * cause, and the notes are written from those lists at the end. It only reads, so the bills must
 * already be complete.
 */
#include "posting/bills/uncharged_taxes.h"

#include <QMap>
#include <QSet>

#include "platform/db/db.h"

namespace bills {

namespace {

// Clients in code order, each once.
class Clients {
public:
    // Keeps the codes in the order they arrive; the code order comes from the bill query's ORDER
    // BY. A client with several bills arrives more than once, and the set drops the repeats: A1,
    // A1, B2 gives "A1, B2".
    void add(const QString& code) {
        if (!seen_.contains(code)) {
            seen_.insert(code);
            codes_ << code;
        }
    }
    bool isEmpty() const { return codes_.isEmpty(); }
    QString text() const { return codes_.join(QStringLiteral(", ")); }

private:
    QSet<QString> seen_;
    QStringList codes_;
};

// Whether the Service Tax Master holds GST rows for the day that meet `condition`.
bool gstRows(const PostingRun& run, const QString& condition) {
    // `condition` becomes part of the SQL text as it stands, so callers must pass fixed text and
    // not anything typed in. BETWEEN takes in both ends: a day equal to DATEFROM or DATETO still
    // counts.
    return db::exists(run.db,
                      QStringLiteral("SELECT 1 FROM %1 WHERE TAXCODE IN ('CGST', 'SGST', 'IGST', 'UTT') AND %2 AND ? BETWEEN DATEFROM AND DATETO")
                          .arg(run.t(QStringLiteral("STAXMASTER")), condition),
                      {run.day});
}

// One flagged row with a rate other than 0 is enough. A null TAXPER counts as 0, so a row without
// a rate does not make the day a GST day.
bool anyGstRate(const PostingRun& run) { return gstRows(run, QStringLiteral("FLAG = 'Y' AND coalesce(TAXPER, 0) <> 0")); }

// Rows the posting passes over: only "STax Flag" Y rows give a rate.
bool gstRowsWithoutFlag(const PostingRun& run) { return gstRows(run, QStringLiteral("coalesce(FLAG, '') <> 'Y'")); }

// Each name serves as a bill column (b.TAX1), as the tail of the client's mark (f.FO_TAX1) and as
// a TAXTYPE value in both tax tables. The order decides which result columns belong to which levy.
const char* const kLevies[] = {"TAX1", "TAX2", "TAX3"};

}  // namespace

// An empty list means that none of the tests below found a gap. One bill can put its client into
// several lists, but not into both the "no service tax" and the "no GST" list, since these need
// opposite values of gstRates.
QStringList unchargedTaxes(const PostingRun& run, const taxes::TaxParameters& p, const taxes::Decimal& serviceTaxRate) {
    const QString day = run.day.toString(QStringLiteral("dd-MM-yyyy"));
    QSet<QString> detailRows;
    // Read once for the exchange, so that the loop asks a set instead of the database for each
    // bill.
    db::Query d(run.db, QStringLiteral("SELECT TAXTYPE FROM %1 WHERE EXCHANGE = ?").arg(run.t(QStringLiteral("TAX_DETAIL"))),
                {run.taxExchange()});
    while (d.next()) detailRows.insert(d.text(0));

    // Whether the tax master rates a levy for the bill's client (its own row or ZZZZZZ's): the day's
    // clients of each levy are read once and met by hash, not looked up in the master bill by bill.
    QString levyColumns;
    QVariantList levyArgs;
    for (const char* levy : kLevies) {
        const QString rated =
            QStringLiteral("SELECT x.CLIENTCD FROM %1 x WHERE x.EXCHANGE = ? AND x.TAXTYPE = '%2' AND ? BETWEEN x.DATEFROM AND x.DATETO")
                .arg(run.t(QStringLiteral("TAXMASTER")), QLatin1String(levy));
        // Each levy adds two columns: marked but not charged, then rated. They follow column 10,
        // so TAX1 takes 11 and 12, TAX2 13 and 14, TAX3 15 and 16. The outer coalesce turns a null
        // result of the IN tests into false.
        levyColumns += QStringLiteral(", f.FO_%1 = 'Y' AND coalesce(b.%1, 0) = 0, coalesce(b.CLIENTID IN (%2) OR 'ZZZZZZ' IN (%2), false)")
                           .arg(QLatin1String(levy), rated);
        // The subquery stands twice in the columns of a levy, so its exchange and day are bound
        // twice.
        levyArgs << run.taxExchange() << run.day << run.taxExchange() << run.day;
    }
    // The left joins keep bills whose client has no master or marks row. An empty or null FOSTAX,
    // GST_FO or STAX_FONSETAX counts as Y. The levy values are bound first because their question
    // marks stand in the select list, ahead of those in the join and the filter. The loop reads by
    // position, so a column added or moved here shifts the numbers there, including 17 for the
    // last one.
    db::Query q(run.db,
                QStringLiteral("SELECT b.CLIENTID, coalesce(nullif(b.BRCODE, ''), p.BRANCHIND, ''), coalesce(b.BROK, 0) <> 0, "
                               "coalesce(nullif(f.FOSTAX, ''), 'Y') = 'Y', coalesce(b.STAX_BROK, 0) <> 0, "
                               "coalesce(b.CGST, 0) + coalesce(b.SGST, 0) + coalesce(b.IGST, 0) + coalesce(b.UTT, 0) <> 0, "
                               "coalesce(nullif(p.GST_FO, ''), 'Y') <> 'N', "
                               "coalesce(b.CLIENT_STATECD, '') = '' OR coalesce(b.DEALING_STATECD, '') = '', "
                               "coalesce(b.TURNOVER, 0) <> 0, "
                               "f.FONSETAX = 'Y' AND f.TURNTAXPERFO IS NULL AND coalesce(b.NSETAX, 0) = 0, "
                               "f.STAMPDUTYAPPLIED = 'Y' AND coalesce(b.STAMP, 0) = 0%1, "
                               "coalesce(b.NSETAX, 0) <> 0 AND coalesce(nullif(f.STAX_FONSETAX, ''), 'Y') = 'Y' "
                               "AND coalesce(b.STAX_NSETAX, 0) = 0 "
                               "FROM %2 b LEFT JOIN %3 p ON p.PAR_CODE = b.CLIENTID "
                               "LEFT JOIN %4 f ON f.PAR_CODE = b.CLIENTID AND coalesce(nullif(f.EXCHANGE, ''), 'NFO') = ? "
                               "WHERE %5 ORDER BY b.CLIENTID")
                    .arg(levyColumns, run.t(run.billTable), run.t(QStringLiteral("PARTYMST")),
                         run.t(QStringLiteral("PARTYMST_FIXES")), run.billFilter()),
                levyArgs + QVariantList{run.exchange} + run.billArgs());

    const bool gstRates = anyGstRate(run);
    // The optional is tested before it is read, and an exchange rate of 0 counts as no rate.
    const bool trnxRate = p.activeApply == QLatin1String("Y") || (p.exchangeTrnxRate && *p.exchangeTrnxRate != 0);
    // The effective date itself counts: with 01-07-2020 a run for 30-06-2020 gives false and one
    // for 01-07-2020 gives true. An invalid date gives false for every day.
    const bool stampOnBill = p.stampOnBillEffDate.isValid() && run.day >= p.stampOnBillEffDate;
    const bool stampFromMaster = p.stampInTaxMaster == QLatin1String("Y");
    Clients noServiceTax, noGst, twice, noTrnx, noStamp, noTrnxServiceTax;
    QSet<QString> branches;
    QMap<std::pair<QString, QString>, Clients> noLevy;  // by levy and what it lacks
    while (q.next()) {
        const QString client = q.text(0);
        const bool brokered = q.value(2).toBool(), staxMarked = q.value(3).toBool(), stax = q.value(4).toBool(),
                   gst = q.value(5).toBool(), gstMarked = q.value(6).toBool(), stateless = q.value(7).toBool(),
                   turnover = q.value(8).toBool();
        if (brokered && staxMarked && !stax && !gst && serviceTaxRate == 0 && !gstRates) noServiceTax.add(client);
        // Only a missing client or dealing state puts a client here. The branch is the bill's own,
        // or else the client's, and is left out of the note when both are empty.
        if (brokered && gstRates && gstMarked && !gst && stateless) {
            noGst.add(client);
            if (!q.text(1).isEmpty()) branches.insert(q.text(1));
        }
        if (stax && gst) twice.add(client);
        if (turnover && q.value(9).toBool() && !trnxRate) noTrnx.add(client);
        // Without GST rates of the day the transaction charges bear service tax only at the rate
        // the Service Tax Master gives the transaction-tax account.
        if (q.value(17).toBool() && !gst && !gstRates) noTrnxServiceTax.add(client);
        // Either the day has no stamp duty on its bills yet, or the duty comes from the tax master
        // and Tax Detail lacks its row. stampOnBill is the same for the whole run, so all clients
        // in this list share one cause and the note can choose its text by that flag alone.
        if (turnover && q.value(10).toBool() && (!stampOnBill || (stampFromMaster && !detailRows.contains(QStringLiteral("STAMPDUTY")))))
            noStamp.add(client);
        // For i = 1 this reads columns 13 and 14, those of TAX2. The Tax Detail row is tested
        // first, so a levy lacking both the row and the rate is reported for the row only.
        for (int i = 0; i < 3; ++i) {
            if (!turnover || !q.value(11 + 2 * i).toBool()) continue;
            const QString levy = QLatin1String(kLevies[i]);
            if (!detailRows.contains(levy))
                noLevy[{levy, QStringLiteral("there is no %1 row in Tax Detail for the exchange %2").arg(levy, run.exchange)}].add(client);
            else if (!q.value(12 + 2 * i).toBool())
                noLevy[{levy, QStringLiteral("there is no %1 rate in the Tax Master for the exchange %2 on %3 (the client's own or "
                                             "ZZZZZZ)")
                                  .arg(levy, run.exchange, day)}]
                    .add(client);
        }
    }

    // "%(New)" survives in the texts below because arg() replaces only numbered place markers.
    QStringList notes;
    if (!noServiceTax.isEmpty())
        notes << (gstRowsWithoutFlag(run)
                      ? QStringLiteral("Service tax: %1 got none on their brokerage: the CGST, SGST and IGST rows of the Service Tax "
                                       "Master for %2 have \"STax Flag\" N, and a rate is used only where \"STax Flag\" is Y. Set "
                                       "\"STax Flag\" to Y on those rows, or set \"Service Tax %(New)\" and \"Service Tax Force "
                                       "Date(New)\" in Parameters for the exchange %3.")
                      : QStringLiteral("Service tax: %1 got none on their brokerage: there is no service-tax rate for %2. Set \"Service "
                                       "Tax %(New)\" and \"Service Tax Force Date(New)\" in Parameters for the exchange %3, or the CGST, "
                                       "SGST and IGST rates in the Service Tax Master."))
                     .arg(noServiceTax.text(), day, run.exchange);
    if (!noGst.isEmpty()) {
        // A QSet has no fixed order; sorting keeps the branch list the same from run to run.
        QStringList b(branches.begin(), branches.end());
        b.sort();
        notes << QStringLiteral("GST: %1 got none although the Service Tax Master holds GST rates for %2: their bills have no client "
                                "state or no dealing state. Set the company's default state code (DEF_STCODE), the client's GST "
                                "state code (GSTSTATECODE) or the state code (STCODE) of the branch%3 in the branch master.")
                     .arg(noGst.text(), day, b.isEmpty() ? QString() : QStringLiteral(" ") + b.join(QStringLiteral(", ")));
    }
    if (!twice.isEmpty())
        notes << QStringLiteral("Service tax and GST: %1 carry both on the same brokerage. When the Service Tax Master holds the GST "
                                "rates, set \"Service Tax %(New)\" in Parameters for the exchange %2 to 0.")
                     .arg(twice.text(), run.exchange);
    if (!noTrnx.isEmpty())
        notes << QStringLiteral("Transaction charges: %1 are marked for them but got none: there is no rate. Set \"NSE Tax (F&O)\" in "
                                "Parameters for the exchange %2.")
                     .arg(noTrnx.text(), run.exchange);
    if (!noTrnxServiceTax.isEmpty()) {
        // The posting refuses transaction charges without that account, so it is set here.
        const QString account =
            db::scalar(run.db, QStringLiteral("SELECT x.NSETAXCD FROM %1 x").arg(run.paraRow()), run.rowArgs()).toString().trimmed();
        notes << QStringLiteral("Service tax on transaction charges: %1 are marked \"Stax On TrxnTax\" but got none: \"Service Tax "
                                "%(New)\" in Parameters is charged on the brokerage only, and the transaction charges take the rate "
                                "that the Service Tax Master gives the \"TurnOver Tax Control A/c\" of the exchange %2, %3, which has "
                                "no rate there for %4. Give %3 a row covering that day with \"STax Flag\" Y and its \"STax %\" in "
                                "the Service Tax Master, or set \"Stax On TrxnTax\" to N for these clients.")
                     .arg(noTrnxServiceTax.text(), run.exchange, account, day);
    }
    if (!noStamp.isEmpty())
        notes << (stampOnBill ? QStringLiteral("Stamp duty: %1 are marked for it but got none: there is no STAMPDUTY row in Tax Detail "
                                               "for the exchange %2.")
                                    .arg(noStamp.text(), run.exchange)
                              : QStringLiteral("Stamp duty: %1 are marked for it but got none: stamp duty goes on the bills from "
                                               "\"StampDuty on Bill App. Date\" in Parameters for the exchange %2, which is %3.")
                                    .arg(noStamp.text(), run.exchange,
                                         p.stampOnBillEffDate.isValid()
                                             ? p.stampOnBillEffDate.toString(QStringLiteral("dd-MM-yyyy"))
                                             : QStringLiteral("empty")));
    // Whether Tax Detail holds a levy is the same for every bill of the run, so a levy yields at
    // most one note; the map's key order puts TAX1 before TAX2.
    for (auto it = noLevy.cbegin(); it != noLevy.cend(); ++it)
        notes << QStringLiteral("%1: %2 are marked for it but got none: %3.").arg(it.key().first, it.value().text(), it.key().second);
    return notes;
}

}  // namespace bills
