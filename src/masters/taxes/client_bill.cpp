/*
 * Builds the bill rows by running the charge queries one after another and joining their results
 * in memory by client code. MakeClientBill and MakeClientBills both go through makeBills, where an
 * empty client code means the whole day. The exchange, tax parameters and day sums are settled
 * first in one BillContext that the queries share, and the client list is checked before any
 * charge is computed. The amounts are then rounded, TAX3 is split, and the rows go to the table in
 * a single copy.
 */
#include "masters/taxes/client_bill.h"

#include <optional>

#include "common/refusal.h"
#include "platform/db/db.h"

namespace taxes {

namespace {

// The row as the bill table stores it: amounts at two places, half away from zero.
struct BillRow {
    QString client;
    Decimal stax, nsetax, gross, brok, stt, stamp, tax1, tax2, turnover, tax3;
    // Unset means the bill does not use the column, which is stored as NULL; a value set to zero
    // is stored as 0.
    std::optional<Decimal> controlStamp, controlTrnx, controlTax1, controlTax3, controlStaxTax3;
};

// Most charges of most bills are nil: they skip the rounding and the conversion, the dearest steps
// of the load.
Decimal stored(const Decimal& d) { return d.is_zero() ? d : db::roundHalfAway(d, 2); }
QString amount(const std::optional<Decimal>& d) { return d ? db::decimalToText(*d) : QString(); }

// Throws before any bill row is loaded, so one client without its row stops the whole run. A
// settings row with an empty or NULL exchange counts as NFO.
void requireClientSettings(const Schema& s, const QStringList& clients, const QString& exchange) {
    if (clients.isEmpty()) return;
    QString placeholders;
    QVariantList args{exchange};
    for (const QString& c : clients) {
        placeholders += placeholders.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        args << c;
    }
    // The codes come back in the caller's order of the list given.
    db::Query q(s.db,
                QStringLiteral("SELECT PAR_CODE FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? AND PAR_CODE IN (%2)")
                    .arg(s.table(QStringLiteral("PARTYMST_FIXES")), placeholders),
                args);
    QSet<QString> found;
    while (q.next()) found.insert(q.text(0));
    for (const QString& c : clients)
        if (!found.contains(c))
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("Client %1 has no client settings for the exchange %2: bills not made.")
                                      .arg(c, exchange),
                                  ui::Icon::Warning);
}

// Moves the charges that the client's TAX3 carries into the control columns and splits TAX3 into
// its net and service-tax parts.
void splitTax3(BillRow& r, const Levy& tax3, const TaxParameters& p, const Decimal& serviceTaxRate) {
    if (tax3.clientFlag != QLatin1String("Y")) return;
    // Positions 0, 1 and 2 stand for stamp, exchange transaction charges and TAX1, so the text
    // needs at least three characters. With "101", stamp and TAX1 move while NSETAX stays.
    const QString sep = tax3.sepFlags;
    Decimal moved = 0;
    if (sep.at(0) == QLatin1Char('1')) {
        r.controlStamp = r.stamp;
        moved += r.stamp;
        // Zeroed once moved, because TAX3 already contains the charge and the bill would otherwise
        // deduct it twice.
        r.stamp = 0;
    }
    if (sep.at(1) == QLatin1Char('1')) {
        r.controlTrnx = r.nsetax;
        moved += r.nsetax;
        r.nsetax = 0;
    }
    if (sep.at(2) == QLatin1Char('1')) {
        r.controlTax1 = r.tax1;
        moved += r.tax1;
        r.tax1 = 0;
    }
    // Here the rest of TAX3 is all net, and the service-tax part is stored as 0, not NULL.
    if (p.inclServTax3 != QLatin1String("Y")) {
        r.controlStaxTax3 = Decimal(0);
        r.controlTax3 = stored(r.tax3 - moved);
    } else if (sep != QLatin1String("000")) {
        // The TAX3 left after the moved charges includes service tax at the bill's rate.
        r.controlTax3 = stored((r.tax3 - moved) / (1 + serviceTaxRate / 100));
        // Taking the service tax as the remainder keeps moved, net and service tax adding up to
        // TAX3. With TAX3 130, 12 moved and a rate of 18, net is 118 / 1.18 = 100 and service tax
        // is 130 - 112 = 18.
        r.controlStaxTax3 = stored(r.tax3 - (moved + *r.controlTax3));
    } else {
        // Nothing was moved, so TAX3 goes over whole and CONTROL_STAX_TAX3 stays NULL.
        r.controlTax3 = r.tax3;
    }
}

QStringList makeBills(const Schema& s, const BillInput& in, QString& exchange, const QString& companyName,
                      const QString& only, const QString& contraFlag, const QString& daySums = {}) {
    // Must come first: the parameters, the queries and the stored rows all use the settled name.
    exchange = exchangeOrNfo(exchange);
    BillContext c{s, in, loadTaxParameters(s, exchange, companyName)};
    // A whole day: its trades are summed once for every charge below (the caller's sums are its
    // to drop).
    const bool ownSums = only.isEmpty() && daySums.isEmpty();
    if (only.isEmpty()) c.daySumsTable = ownSums ? fillDaySums(s, in, exchange) : daySums;
    const QString table = in.loadTable.isEmpty() ? s.table(billTable(in.billTable)) : in.loadTable;
    // A client named by the caller is not looked up among the billed ones, so it gets a row even
    // when no charge query returns anything for it.
    const QStringList clients = only.isEmpty() ? billedClients(c) : QStringList{only};
    requireClientSettings(s, clients, exchange);
    if (clients.isEmpty()) {
        if (ownSums) dropDaySums(s, c.daySumsTable);
        return clients;
    }
    // A day run takes the contra client from the tax parameters; a single run has only contraFlag,
    // where "Y" makes the billed client itself the contra.
    const QString contra = only.isEmpty() ? c.params.clearingMemberId : (contraFlag == QLatin1String("Y") ? only : QString());

    const ClientAmounts stax = serviceTaxByClient(c, only);
    const ClientAmounts trnx = trnxTaxByClient(c, only);
    const ClientAmounts gross = grossByClient(c, only);
    const QHash<QString, Brokerage> brok = brokerageByClient(c, only);
    const ClientAmounts stt = c.params.sttOnBillOn(in.billDate) ? sttByClient(c, only) : ClientAmounts{};
    ClientAmounts stamp;
    if (c.params.stampOnBill()) {
        if (in.stampFromTaxMaster == QLatin1String("Y")) {
            for (auto [client, levy] : leviesByClient(c, LevyKind::Stamp, only, contra).asKeyValueRange())
                stamp.insert(client, levy.amount);
        } else {
            stamp = stampByRateByClient(c, only);
        }
    }
    const QHash<QString, Levy> tax1 = leviesByClient(c, LevyKind::Tax1, only, contra);
    const QHash<QString, Levy> tax2 = leviesByClient(c, LevyKind::Tax2, only, contra);
    const QHash<QString, Levy> tax3 = leviesByClient(c, LevyKind::Tax3, only, contra);

    // The row built in the copy below lists its values in this same order, so a new column needs
    // its value at the same position there.
    const QStringList columns{QStringLiteral("BDATE"), QStringLiteral("CLIENTID"), QStringLiteral("BILLNO"), QStringLiteral("BILLDATE"),
                              QStringLiteral("STAX_BROK"), QStringLiteral("NSETAX"), QStringLiteral("GROSSAMT"), QStringLiteral("BROK"),
                              QStringLiteral("STTAMT"), QStringLiteral("STAMP"), QStringLiteral("TAX1"), QStringLiteral("TAX2"),
                              QStringLiteral("EXCHANGE"), QStringLiteral("TURNOVER"), QStringLiteral("TAX3"), QStringLiteral("CONTROL_STAMP"),
                              QStringLiteral("CONTROL_TRNX"), QStringLiteral("CONTROL_TAX1"), QStringLiteral("CONTROL_TAX3"),
                              QStringLiteral("CONTROL_STAX_TAX3")};
    const QString billDate = in.billDate.toString(Qt::ISODate);
    const QString postingDate = in.postingDate.toString(Qt::ISODate);
    // One load of every bill; an empty field is a NULL: the control columns a bill does not use.
    const QString nil = db::decimalToText(Decimal(0));
    qsizetype next = 0;
    db::copyIn(s.db, table, columns, [&](QStringList& row) {
        if (next == clients.size()) return false;
        const QString& client = clients.at(next++);
        BillRow r;
        r.client = client;
        r.stax = stored(stax.value(client));
        r.nsetax = stored(trnx.value(client));
        r.gross = stored(gross.value(client));
        r.brok = stored(brok.value(client).brokerage);
        r.turnover = stored(brok.value(client).turnover);
        r.stt = stored(stt.value(client));
        r.stamp = stored(stamp.value(client));
        r.tax1 = stored(tax1.value(client).amount);
        r.tax2 = stored(tax2.value(client).amount);
        r.tax3 = stored(tax3.value(client).amount);
        // Runs after the rounding, so the moved charges and the split work on the two-place
        // amounts that the bill stores.
        splitTax3(r, tax3.value(client), c.params, in.serviceTaxRate);
        const auto t = [&nil](const Decimal& d) { return d.is_zero() ? nil : db::decimalToText(d); };
        row = QStringList{billDate, client, billNumber(in.billType, client, in.billDate), postingDate, t(r.stax), t(r.nsetax),
                          t(r.gross), t(r.brok), t(r.stt), t(r.stamp), t(r.tax1), t(r.tax2), exchange, t(r.turnover), t(r.tax3),
                          amount(r.controlStamp), amount(r.controlTrnx), amount(r.controlTax1), amount(r.controlTax3),
                          amount(r.controlStaxTax3)};
        return true;
    });
    if (ownSums) dropDaySums(s, c.daySumsTable);
    return clients;
}

}  // namespace

// The bill type stands first because ApplyGst selects bills by the start of BILLNO. The year is
// not in the number, so it takes BDATE to tell apart bills of the same day in two years.
QString billNumber(const QString& billType, const QString& client, const QDate& billDate) {
    return billType + QLatin1Char('/') + client + QLatin1Char('-') + billDate.toString(QStringLiteral("ddMM"));
}

void MakeClientBill(const Schema& s, const BillInput& in, const QString& client, const QString& contraFlag,
                    QString& exchange, const QString& companyName) {
    // The client must not be empty here, as makeBills would then bill the whole day.
    makeBills(s, in, exchange, companyName, client, contraFlag);
}

QStringList MakeClientBills(const Schema& s, const BillInput& in, QString& exchange, const QString& companyName,
                            const QString& daySums) {
    return makeBills(s, in, exchange, companyName, {}, {}, daySums);
}

}  // namespace taxes
