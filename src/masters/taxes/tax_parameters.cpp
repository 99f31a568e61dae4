#include "masters/taxes/tax_parameters.h"

#include <stdexcept>

#include "common/session.h"
#include "platform/db/db.h"

namespace taxes {

namespace {

const QString kNfo = QStringLiteral("NFO");

QString orDefault(const QString& v, const char* dflt) { return v.isEmpty() ? QString::fromLatin1(dflt) : v; }

// The parameter row of the exchange, or the database's no-row error.
db::Query parameterRow(const Schema& s, const QString& sql, const QString& exchange) {
    db::Query q(s.db, sql, {exchange});
    if (!q.next())
        throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No parameter row for the exchange %1").arg(exchange), sql);
    return q;
}

std::optional<Decimal> optionalDec(const db::Query& q, int col) {
    if (q.isNull(col)) return std::nullopt;
    return q.dec(col);
}

// The exchange's row: PARA/PARAMETERS hold NFO, the _FIXES twins one row per other exchange.
QString rowSql(const Schema& s, const QString& columns, const QString& exchange, const char* nfo, const char* fixes) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
        .arg(columns, s.table(QLatin1String(exchange == kNfo ? nfo : fixes)));
}

struct VariantPattern {
    Variant variant;
    const char* pattern;
};
// Every company-name variant of the charges, in one place.
const VariantPattern kVariants[] = {
    {Variant::MinimumTrnxCharge, "Q.Z.B.K*"}, {Variant::MinimumStt, "Q.Z.B.*"},
    {Variant::OpexpStrikePremium, "BRAKO*"},  {Variant::ContraOwnTrades, "DELWORT"},
    {Variant::NonZeroPriceLevies, "GLOVN*"},  {Variant::AverageRateStt, "MORVIK*"},
};

}  // namespace

Schema Schema::ofSession() { return Schema{common::session().Con1, common::session().user}; }

QString exchangeOrNfo(const QString& exchange) {
    const QString e = exchange.trimmed();
    return e.isEmpty() ? kNfo : e;
}

QString taxTableExchange(const QString& exchange) {
    const QString e = exchangeOrNfo(exchange);
    return e == kNfo ? QStringLiteral("FO") : e;
}

static QString fromList(const QString& name, std::initializer_list<const char*> allowed, const char* what) {
    const QString n = name.trimmed().toUpper();
    for (const char* a : allowed)
        if (n == QLatin1String(a)) return n;
    throw std::invalid_argument(std::string("not a ") + what + ": " + name.toStdString());
}

QString tradeTable(const QString& name) { return fromList(name, {"SLBTRNMAST", "FOCTRNMAST", "FOTRNMAST"}, "trade table"); }
QString billTable(const QString& name) { return fromList(name, {"FOBILL", "FOCBILL"}, "bill table"); }
QString statementTableFor(const QString& trades) {
    return tradeTable(trades) == QLatin1String("SLBTRNMAST") ? QStringLiteral("STTFILEFO") : QStringLiteral("STTFILEFOC");
}

bool hasVariant(const QString& companyName, Variant v) {
    for (const VariantPattern& p : kVariants) {
        if (p.variant != v) continue;
        QString pattern = QString::fromLatin1(p.pattern);
        if (pattern.endsWith(QLatin1Char('*'))) return companyName.startsWith(pattern.chopped(1));
        return companyName == pattern;
    }
    return false;
}

TaxParameters loadTaxParameters(const Schema& s, const QString& exchange, const QString& companyName) {
    TaxParameters p;
    p.exchange = exchangeOrNfo(exchange);
    p.companyName = companyName;
    const QString paraSql = rowSql(
        s,
        QStringLiteral("FOSTTONBILLEFFECTDATE, FOSTAMPONBILLEFFECTDATE, INCL_SERV_TAX3, TURNTAXONEXP, ACTIVEAPPLY, "
                       "MINSTAMPBILL, FOSTAMPDUTYROUND, OPTION_TAX_PER, OPTION_TAX_EFFDATE, FONSETAX, ACTIVETRNXTAX, "
                       "PASSIVETRNXTAX, TURNTAX_FUTIDX, TURNTAX_FUTSTK, TURNTAX_OPTIDX, TURNTAX_OPTSTK, FOCMID"),
        p.exchange, "PARA", "PARA_FIXES");
    const db::Query r = parameterRow(s, paraSql, p.exchange);
    p.sttOnBillEffDate = r.date(0);
    p.stampOnBillEffDate = r.date(1);
    p.inclServTax3 = orDefault(r.text(2), "Y");
    p.turnTaxOnExp = orDefault(r.text(3), "Y");
    p.activeApply = orDefault(r.text(4), "N");
    p.minStampBill = orDefault(r.text(5), "N");
    p.stampDutyRound = orDefault(r.text(6), "N");
    p.optionTaxPer = r.dec(7);
    p.optionTaxEffDate = r.date(8);
    p.exchangeTrnxRate = optionalDec(r, 9);
    p.activeTrnxRate = r.dec(10);
    p.passiveTrnxRate = r.dec(11);
    p.turnTaxFutIdx = optionalDec(r, 12);
    p.turnTaxFutStk = optionalDec(r, 13);
    p.turnTaxOptIdx = optionalDec(r, 14);
    p.turnTaxOptStk = optionalDec(r, 15);
    p.clearingMemberId = r.text(16);

    const QString paramSql = rowSql(s,
                                    QStringLiteral("NSETAXONINTEXAS, BROKONINTEXAS, STAMPONINTEXAS, FOSTAMPINTAXMST, "
                                                   "FOSTTROUND, STTPAYENABLEFO, STAMPONEXP, OPTSTTCHANGEDATE"),
                                    p.exchange, "PARAMETERS", "PARAMETERS_FIXES");
    const db::Query q = parameterRow(s, paramSql, p.exchange);
    p.nseTaxOnIntExAs = orDefault(q.text(0), "Y");
    p.brokOnIntExAs = orDefault(q.text(1), "Y");
    p.stampOnIntExAs = orDefault(q.text(2), "Y");
    p.stampInTaxMaster = orDefault(q.text(3), "N");
    p.sttRound = orDefault(q.text(4), "N");
    p.sttPayEnable = orDefault(q.text(5), "N");
    p.stampOnExp = orDefault(q.text(6), "Y");
    p.optSttChangeDate = q.date(7);
    return p;
}

Decimal GetExchangeServiceTaxRateOn(const QString& date, const QSqlDatabase& con, const QString& exchange) {
    const Schema s{con, common::session().user};
    const QString e = exchangeOrNfo(exchange);
    db::Query q(con,
                rowSql(s,
                       QStringLiteral("CASE WHEN STAXFORCEDATE - to_date(?, 'dd-mm-yyyy') > 0 THEN STAXPER8 ELSE STAXPER END"),
                       e, "PARA", "PARA_FIXES"),
                {date, e});
    if (!q.next()) return 0;
    return q.dec(0);
}

Decimal GetExchangeServiceTaxRate(const QString& date, const QString& exchange) {
    return GetExchangeServiceTaxRateOn(date, common::session().Con1, exchange);
}

Decimal roundHalfEven(const Decimal& d, int places) {
    Decimal scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const Decimal x = d * scale;
    Decimal fl = db::floorDec(x);
    const Decimal frac = x - fl;
    if (frac > Decimal("0.5") || (frac == Decimal("0.5") && db::floorDec(fl / 2) * 2 != fl)) fl += 1;
    return fl / scale;
}

}  // namespace taxes
