/*
 * Reads the settings rows of an exchange over the session's connection, from PARA and PARAMETERS
 * for NFO and from their _FIXES twins for other codes. LoadExchangeParameters copies two such rows
 * into one program-wide struct, so it must run before exchangeParameters() holds anything useful,
 * and again when the exchange changes. The single-column readers query the database at each call
 * and leave that struct alone. A missing row throws P0002 in some readers and gives an empty or
 * zero value in others, so callers cannot treat them alike. The rest turns codes into display
 * text, or decides whether a run or a change of a given day may go ahead.
 */
#include "common/exchange_params.h"

#include <QComboBox>

#include "common/session.h"
#include "platform/db/db.h"

namespace common {

namespace {

const QString kNfo = QStringLiteral("NFO");

QSqlDatabase con() { return session().Con1; }
// Table names are spliced into the SQL because an identifier cannot be bound as a parameter;
// values go through the ? placeholders instead.
QString table(const char* name) { return session().table(QLatin1String(name)); }

// The exchange's row: PARA/PARAMETERS hold NFO (an empty EXCHANGE is NFO), the _FIXES twins
// one row per other exchange.
QString exchangeRowSql(const QString& columns, const QString& exchange, const char* nfoTable, const char* fixesTable) {
    // The caller binds the exchange itself and must have turned an empty one into NFO first: ""
    // would choose the _FIXES table and then match nothing, as an empty EXCHANGE is compared as
    // NFO. "BFO" reads the _FIXES row whose EXCHANGE is BFO.
    return QStringLiteral("SELECT %1 FROM %2 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = ? LIMIT 1")
        .arg(columns, table(exchange == kNfo ? nfoTable : fixesTable));
}

// P0002 is PostgreSQL's no_data_found. As this never returns, callers can read the row straight
// after the check.
[[noreturn]] void noRow(const QString& exchange, const QString& sql) {
    throw db::DbError(QStringLiteral("P0002"),
                      QStringLiteral("No parameter row for the exchange %1").arg(exchange), sql);
}

QString orDefault(const QString& v, const char* dflt) { return v.isEmpty() ? QString::fromLatin1(dflt) : v; }

// One column of the exchange's PARA/PARA_FIXES row; empty column "", no row an error.
QString exchangeColumn(QString& exchange, const char* column) {
    // Runs before the SQL is built, since both the table choice and the bound value depend on it.
    // The caller's own variable changes too.
    if (exchange.isEmpty()) exchange = kNfo;
    const QString sql = exchangeRowSql(QLatin1String(column), exchange, "PARA", "PARA_FIXES");
    db::Query q(con(), sql, {exchange});
    if (!q.next()) noRow(exchange, sql);
    return q.text(0);
}

// A column of the first PARA row.
QString firstParaColumn(const char* column, bool failWhenEmpty) {
    // Without ORDER BY the server is free to choose the row, so the result is definite only while
    // PARA holds a single one.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(QLatin1String(column), table("PARA"));
    db::Query q(con(), sql);
    if (!q.next()) {
        // The flag concerns a table without rows. A row whose column is empty does not throw,
        // whatever the flag says.
        if (failWhenEmpty) throw db::DbError(QStringLiteral("P0002"), QStringLiteral("PARA holds no row"), sql);
        return QString();
    }
    return q.text(0);
}

// An option is on only if a row has exactly this caption and HIDE = 'Y'; a missing row counts as
// off.
bool inspOption(const char* caption) {
    return db::exists(con(),
                      QStringLiteral("SELECT 1 FROM %1 WHERE COLUMNLIST = ? AND HIDE = 'Y'").arg(table("INSP_PARA")),
                      {QString::fromLatin1(caption)});
}

}  // namespace

// Built on the first call and alive until the program ends. Callers get a reference to the one
// shared object, so a later load changes what they see through it.
ExchangeParameters& exchangeParameters() {
    static ExchangeParameters values;
    return values;
}

void LoadExchangeParameters(QString& exchange) {
    if (exchange.isEmpty()) exchange = kNfo;
    ExchangeParameters& p = exchangeParameters();
    // Start from the defaults every time: a column that this exchange leaves empty must never
    // keep the value of the exchange loaded before (that would put its rates into these bills).
    p = ExchangeParameters{};

    // The order of the columns is tied to the indexes 0 to 14 read below: a column added in the
    // middle shifts every later one.
    const QString paraSql = exchangeRowSql(
        QStringLiteral("PREM_STRIKE_APPDATE, STAXCD, NSETAXCD, STAMPDUTYCONTROL, OPTION_TAX_EFFDATE, OPTION_TAX_PER, "
                       "FOSTTONBILLEFFECTDATE, FOSTAMPONBILLEFFECTDATE, FOSTTCONTROLACCOUNT, TURNTAXONEXP, "
                       "MINBROKBILL, MINSTAMPBILL, ACTIVEAPPLY, INCL_SERV_TAX3, MEMBER"),
        exchange, "PARA", "PARA_FIXES");
    db::Query r(con(), paraSql, {exchange});
    // The struct has been reset by now, so after this throw it holds bare defaults, not the values
    // of the previous exchange.
    if (!r.next()) noRow(exchange, paraSql);
    const QDate premStrike = r.date(0);
    // Held as text and never empty after a load, because an unset date takes the fixed fallback.
    // The day comes first, so comparing two such texts does not give date order.
    p.PremStrikeAppDate = premStrike.isValid() ? premStrike.toString(QStringLiteral("dd-MM-yyyy"))
                                               : QStringLiteral("01-06-2007");
    p.StaxCode = r.text(1);
    p.NseTaxCode = r.text(2);
    p.StampDutyControl = r.text(3);
    p.OptionTaxEffDate = r.date(4);
    p.OptionTaxPer = r.dec(5);
    p.SttOnBillEffDate = r.date(6);
    // The switch has no column of its own: a date turns it on, even one still to come. Whether a
    // bill's day has reached that date must be tested separately. The stamp switch below works the
    // same way.
    p.SttOnBill = p.SttOnBillEffDate.isValid();
    p.StampOnBillEffDate = r.date(7);
    p.StampOnBill = p.StampOnBillEffDate.isValid();
    p.SttControlAccount = r.text(8);
    // The fallback differs from flag to flag: an empty MINBROKBILL becomes "Y", an empty
    // MINSTAMPBILL "N". Any text that is not empty is taken as it stands.
    p.TurnTaxOnExp = orDefault(r.text(9), "Y");
    p.MinBrokBill = orDefault(r.text(10), "Y");
    p.MinStampBill = orDefault(r.text(11), "N");
    p.ActiveApply = orDefault(r.text(12), "N");
    p.InclServTax3 = orDefault(r.text(13), "Y");
    p.MemberFlag = orDefault(r.text(14), "Y");

    const QString paramSql =
        exchangeRowSql(QStringLiteral("STTPAYENABLEFO, STAMPONEXP"), exchange, "PARAMETERS", "PARAMETERS_FIXES");
    db::Query q(con(), paramSql, {exchange});
    // The PARA values are already stored here, so a throw leaves the struct partly loaded and a
    // caller that catches it must not go on with the values.
    if (!q.next()) noRow(exchange, paramSql);
    // The schema's own defaults of these flags.
    p.SttPayEnableFo = orDefault(q.text(0), "N");
    p.StampOnExp = orDefault(q.text(1), "Y");
}

QString GetBseFoExchange() {
    // Only a capital "Y" counts. An empty PARA throws instead of answering that there is no such
    // exchange.
    return firstParaColumn("BSEFO", true) == QLatin1String("Y") ? QStringLiteral("BFO") : QString();
}

void FillExchangeCombo(QComboBox* combo) {
    combo->clear();
    // In the order the company was set up with: a saved parameter row moves within the table, and
    // the first item is the exchange windows and the toolbar open on.
    db::Query q(con(), QStringLiteral("SELECT EXCHANGE FROM %1 WHERE EXCHANGE IN ('SLB', 'DEBT', 'BSLB') "
                                      "ORDER BY CASE EXCHANGE WHEN 'SLB' THEN 1 WHEN 'BSLB' THEN 2 ELSE 3 END")
                           .arg(table("PARA_FIXES")));
    while (q.next()) combo->addItem(q.text(0));
}

// Compares the code exactly, without trimming or changing case, and an empty exchange gives an
// empty letter rather than the one for NFO.
QString GetExchangeLetter(const QString& exchange) {
    if (exchange == QLatin1String("BFO")) return QStringLiteral("X");
    if (exchange == QLatin1String("NFO")) return QStringLiteral("F");
    if (exchange == QLatin1String("MFO")) return QStringLiteral("Y");
    if (exchange == QLatin1String("SLB") || exchange == QLatin1String("BSLB")) return QStringLiteral("T");
    return QString();
}

QString SegmentName(const QString& exchange) {
    // The cleaned copy serves the comparisons only; an unknown code is returned trimmed but in its
    // own case, so " debt " gives "debt".
    const QString e = exchange.trimmed().toUpper();
    if (e.isEmpty() || e == QLatin1String("NFO") || e == QLatin1String("BFO") || e == QLatin1String("MFO"))
        return QStringLiteral("F&O");
    if (e == QLatin1String("SLB") || e == QLatin1String("BSLB")) return QStringLiteral("SLB");
    return exchange.trimmed();
}

// These four take the exchange by reference because exchangeColumn may write NFO into it, so a
// temporary or a constant cannot be passed.
QString GetClearingMemberId(QString& exchange) { return exchangeColumn(exchange, "FOCMID"); }
QString GetClearingBank(QString& exchange) { return exchangeColumn(exchange, "FOCLGBANK"); }
QString GetTradingMemberId(QString& exchange) { return exchangeColumn(exchange, "NSETRDID"); }
QString GetSecMarginControl(QString& exchange) { return exchangeColumn(exchange, "SECMARGINCONTROLFO"); }

int GetMtmDays(const QString& exchange) {
    // Works on a copy, so the caller's empty text stays empty, unlike in the readers above.
    const QString ex = exchange.isEmpty() ? kNfo : exchange;
    db::Query q(con(), exchangeRowSql(QStringLiteral("MTMDAYS"), ex, "PARA", "PARA_FIXES"), {ex});
    // The fraction is cut, so 1.9 becomes 1, and the value has to fit 16 bits.
    return q.next() ? static_cast<qint16>(q.value(0).toDouble()) : 0;
}
int GetMtmDays() { return static_cast<qint16>(firstParaColumn("MTMDAYS", false).toDouble()); }
QString GetStampDutyControl() { return firstParaColumn("STAMPDUTYCONTROL", true); }
QString GetFoFolder() { return firstParaColumn("FOLDERS_FO", false); }

QString clearingMemberBox(const QString& exchange) {
    return QStringLiteral("\"Clg. Member Code(NSE)\" (tab \"Parameter Group2\") of the exchange %1 in \"Masters › Parameters\"")
        .arg(exchange.trimmed().isEmpty() ? kNfo : exchange.trimmed().toUpper());
}

QString clearingMemberFault(const QString& exchange, const QString& clearingMember, const QString& brokerCode, bool booking) {
    const QString member = clearingMember.trimmed();
    const QString broker = brokerCode.trimmed();
    const QString box = clearingMemberBox(exchange);
    const QString charged = QStringLiteral("they would be charged brokerage as a client's trades.");
    // The empty case is tested before the mismatch, since an empty code also differs from the
    // broker code and would otherwise get the wrong message.
    if (member.isEmpty() && booking)
        return QStringLiteral("Clearing Member Code is Missing!\nFill in %1 with the \"Broker Code\" %2: the exchange legs of the trades are "
                              "booked to %2, and the brokerage recalculation leaves out the clearing member's own trades by that code alone; "
                              "without it %3 Nothing was booked.")
            .arg(box, broker, charged);
    if (member.isEmpty())
        return QStringLiteral("Clearing Member Code is Missing!\nFill in %1: the brokerage recalculation leaves out the clearing member's own "
                              "trades (the exchange legs of the booked trades) by that code alone; without it %2 Nothing was recalculated.")
            .arg(box, charged);
    // The comparison is exact apart from outer blanks, so "ab1" is refused against "AB1". Without
    // booking the broker code plays no part: member "C1" with broker "X1" passes.
    if (booking && member != broker)
        return QStringLiteral("Broker Code is not the Clearing Member Code!\nThe \"Broker Code\" %1 is not %2, which holds %3: the exchange legs "
                              "of the trades would be booked to %1, and the brokerage recalculation leaves out only %3's own trades, so %4 "
                              "Put %3 into \"Broker Code\", or correct the parameter. Nothing was booked.")
            .arg(broker, box, member, charged);
    return {};
}

// GetTradingMemberId("BFO") is no substitute: exchangeRowSql takes an empty EXCHANGE for NFO and
// would miss the row that this query accepts.
QString GetBseTradingMemberId() {
    // The BSE row of PARA_FIXES: an empty EXCHANGE there is the BFO row the installer copied.
    return db::scalar(con(), QStringLiteral("SELECT NSETRDID FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'BFO') = 'BFO' "
                                            "LIMIT 1")
                                 .arg(table("PARA_FIXES")))
        .toString();
}

QString GetNseTradingMemberId() {
    return db::scalar(con(), QStringLiteral("SELECT NSETRDID FROM %1 WHERE coalesce(nullif(EXCHANGE, ''), 'NFO') = 'NFO' "
                                            "LIMIT 1")
                                 .arg(table("PARA")))
        .toString();
}

// Searches all rows of PARA but not PARA_FIXES, so a code held only for another exchange is not
// recognised.
bool IsOwnClearingMemberId(const QString& id) {
    return db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE FOCMID = ?").arg(table("PARA")), {id});
}

// The captions are lookup keys into INSP_PARA, not display text: rewording one here makes the
// option read as off.
bool IsTrnxTaxInOtherCharges() { return inspOption("Include Trnx Tax In Other Charges"); }
bool IsStampDutyInTax2() { return inspOption("Include StampDuty in Tax2"); }

db::Decimal GetServiceTaxRate(const QString& date, const QSqlDatabase& connection) {
    // One read of the first row, so both rates come from the same row. Before STAXFORCEDATE the
    // earlier rate applies; on or after it (or with no such date set) the current one.
    db::Query q(connection,
                QStringLiteral("SELECT CASE WHEN STAXFORCEDATE - to_date(?, 'dd-mm-yyyy') > 0 THEN STAXPER8 ELSE STAXPER END "
                               "FROM %1 LIMIT 1")
                    .arg(table("PARA")),
                {date});
    if (!q.next()) return db::Decimal(0);
    // The column holds a percentage, so 12.5 comes back as 0.125; the division stays in Decimal.
    return q.dec(0) / 100;
}

bool IsDateLocked(const QDate& date, const QString& userId, const QString& exchange) {
    const QString ex = exchange.isEmpty() ? kNfo : exchange;
    const QString sql =
        QStringLiteral("SELECT p.FODATELOCKNEW - coalesce(u.FOUNLOCKDAYS, 0)::integer "
                       "FROM (%1) p, %2 u WHERE upper(u.USERID) = upper(?) LIMIT 1")
            .arg(exchangeRowSql(QStringLiteral("FODATELOCKNEW"), ex, "PARA", "PARA_FIXES"), table("USERFILE"));
    // The exchange is bound first because its placeholder sits in the subquery, ahead of the one
    // for the user.
    db::Query q(con(), sql, {ex, userId});
    // The join is empty if either the user or the exchange's parameter row is missing; both throw,
    // so neither is mistaken for an open date.
    if (!q.next()) throw db::DbError(QStringLiteral("P0002"), QStringLiteral("No user row for %1").arg(userId), sql);
    const QDate lockedUpTo = q.date(0);
    // The lock day itself is locked: a lock on the 31st with 5 unlock days gives the 26th, so the
    // 26th is refused and the 27th allowed. A null lock date yields an invalid date and locks
    // nothing.
    return lockedUpTo.isValid() && date <= lockedUpTo;
}

}  // namespace common
