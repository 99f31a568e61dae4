/*
 * Keeps the settlement schedule: it looks up stations and types, proposes and checks dates, and
 * reads, saves, lists and deletes the rows of SETTFILE. Both proposals take the gap from PayinGap,
 * count with AddWorkingDays and write nothing. SaveSettlement stores what it is given and
 * DeleteSettlement deletes without asking, so CheckSaveDateOrder and TradeTableUsing have to be
 * called before them by whoever needs their answer.
 */
#include "masters/settlement/settlement_schedule.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "masters/settlement/working_days.h"
#include "platform/db/db.h"

namespace settlement {

namespace {

const common::Session& s() { return common::session(); }
QString t(const char* table) { return s().table(QString::fromLatin1(table)); }

// The order clause goes into the statement as text right after the closing bracket, so it must be
// a fixed clause with a leading blank. Left empty, the server decides the order.
QList<Station> stations(const QString& order) {
    db::Query q(s().Con1, QStringLiteral("SELECT DISTINCT STN_CODE, STN_NAME FROM %1 WHERE STN_CODE IN ('S', 'L')%2")
                              .arg(t("STNMAST"), order));
    QList<Station> out;
    while (q.next()) out.append({q.text(0), q.text(1)});
    return out;
}

}  // namespace

QList<Station> SlbStations() { return stations({}); }
// Descending order puts station S before station L.
QList<Station> SlbStationsByCodeDesc() { return stations(QStringLiteral(" ORDER BY STN_CODE DESC")); }

QString StationCode(const QString& name) {
    return db::scalar(s().Con1, QStringLiteral("SELECT STN_CODE FROM %1 WHERE STN_NAME = ? LIMIT 1").arg(t("STNMAST")), {name})
        .toString();
}

QString StationName(const QString& code) {
    return db::scalar(s().Con1, QStringLiteral("SELECT STN_NAME FROM %1 WHERE STN_CODE = ? LIMIT 1").arg(t("STNMAST")), {code})
        .toString();
}

QStringList TypeDescriptions(const QString& station) {
    db::Query q(s().Con1, QStringLiteral("SELECT SETTDES FROM %1 WHERE STATION = ?").arg(t("SETTLETYPE")), {station});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QString TypeLetter(const QString& station, const QString& description) {
    return db::scalar(s().Con1, QStringLiteral("SELECT SETTTYPE FROM %1 WHERE STATION = ? AND SETTDES = ? LIMIT 1")
                                    .arg(t("SETTLETYPE")),
                      {station, description})
        .toString();
}

// The CASE ranks the preferred station 0 and the others 1, so another station's description is
// taken only when the preferred one has no type with this letter.
QString TypeDescriptionOfLetter(const QString& letter, const QString& preferredStation) {
    return db::scalar(s().Con1,
                      QStringLiteral("SELECT SETTDES FROM %1 WHERE SETTTYPE = ? ORDER BY CASE WHEN STATION = ? THEN 0 ELSE 1 END "
                                     "LIMIT 1")
                          .arg(t("SETTLETYPE")),
                      {letter, preferredStation})
        .toString();
}

// A type whose gap is NULL counts as 2. An empty optional means that the station has no type with
// this description, so the two cases stay apart.
std::optional<int> PayinGap(const QString& station, const QString& description) {
    db::Query q(s().Con1, QStringLiteral("SELECT coalesce(PAYINGAP, 2) FROM %1 WHERE STATION = ? AND SETTDES = ? LIMIT 1")
                              .arg(t("SETTLETYPE")),
                {station, description});
    if (!q.next()) return std::nullopt;
    return static_cast<int>(q.integer(0));
}

ProposedDates ProposeDates(const QString& station, const QString& description, const QDate& periodFrom) {
    ProposedDates p;
    p.to = periodFrom;
    // The pay-in date is proposed only for a known type and a valid start; otherwise it keeps its
    // default while the period end is still set to the start.
    if (const auto gap = PayinGap(station, description); gap && periodFrom.isValid())
        p.payin = AddWorkingDays(periodFrom, static_cast<qint16>(*gap));
    return p;
}

// An empty result means there is nothing to propose and the dates stand as they are. The parameter
// s hides the session helper s() in this function, so code added here cannot reach the session by
// that name.
std::optional<Settlement> ProposeFromPeriodTo(const QString& station, const QString& description, const Settlement& s) {
    // Acts only when the pay-in date lies before the period end. A pay-in on the last day of the
    // period is left alone.
    if (!s.periodTo.isValid() || !s.payinDate.isValid() || s.payinDate >= s.periodTo) return std::nullopt;
    if (s.periodFrom.isValid() && s.periodTo < s.periodFrom) return std::nullopt;
    const auto gap = PayinGap(station, description);
    if (!gap) return std::nullopt;
    const QDate payin = AddWorkingDays(s.periodTo, static_cast<qint16>(*gap));
    Settlement out = s;
    // Dates move forward only. With a new pay-in of 05-09, a payout of 03-09 or an empty one
    // becomes 05-09, while a delivery date of 06-09 stays.
    for (QDate* d : {&out.payinDate, &out.payoutDate, &out.delvInDate, &out.delvOutDate})
        if (!d->isValid() || *d < payin) *d = payin;
    return out;
}

std::optional<Settlement> FindSettlement(const QString& settNo) {
    db::Query q(s().Con1,
                QStringLiteral("SELECT SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, DELVINDATE, DELVOUTDATE, NSESETTNO "
                               "FROM %1 WHERE SETTNO = ? LIMIT 1")
                    .arg(t("SETTFILE")),
                {settNo});
    // The values fill Settlement by position, so the SELECT list, the indexes and the field order
    // have to change together.
    if (!q.next()) return std::nullopt;
    return Settlement{q.text(0), q.date(1), q.date(2), q.date(3), q.date(4), q.date(5), q.date(6), q.text(7)};
}

SaveResult SaveSettlement(const Settlement& r) {
    // Both statements share these six dates in this order. The update adds the exchange number and
    // the key after them; the insert puts the key in front.
    const QVariantList dates{r.periodFrom, r.periodTo, r.payinDate, r.payoutDate, r.delvInDate, r.delvOutDate};
    db::Transaction tx(s().Con1);
    const int updated = db::execute(s().Con1,
                                    QStringLiteral("UPDATE %1 SET PERIODFROM = ?, PERIODTO = ?, PAYINDATE = ?, PAYOUTDATE = ?, "
                                                   "DELVINDATE = ?, DELVOUTDATE = ?, NSESETTNO = ? WHERE SETTNO = ?")
                                        .arg(t("SETTFILE")),
                                    dates + QVariantList{r.nseSettNo, r.settNo});
    // No row changed means the number is new. Update and insert share the transaction, so a
    // failure in either leaves the schedule as it was.
    if (updated == 0)
        db::execute(s().Con1,
                    QStringLiteral("INSERT INTO %1 (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE, DELVINDATE, DELVOUTDATE, "
                                   "NSESETTNO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(t("SETTFILE")),
                    QVariantList{r.settNo} + dates + QVariantList{r.nseSettNo});
    tx.commit();
    return updated == 0 ? SaveResult::Inserted : SaveResult::Updated;
}

// Gives the name of the first table with a trade on this settlement, or an empty text when none is
// found. TRNMAST is asked first, so its name is returned even if an SLB book uses the number too.
QString TradeTableUsing(const QString& settNo) {
    if (db::exists(s().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE TRN_SETTNO = ?").arg(t("TRNMAST")), {settNo}))
        return QStringLiteral("TRNMAST");
    // The SLB trade books carry the settlement of the trade and of its return leg.
    for (const char* book : {"SLBTRNMAST", "SLBCTRNMAST"}) {
        // A book may be absent from the database, and selecting from a missing table would be an
        // error, so it is passed over.
        if (!db::tableExists(s().Con1, s().user, QString::fromLatin1(book))) continue;
        // The number is bound twice, once for each leg; a match on either counts as use.
        if (db::exists(s().Con1, QStringLiteral("SELECT 1 FROM %1 WHERE SLBSETTNO = ? OR REVSETTNO = ?").arg(t(book)),
                       {settNo, settNo}))
            return QString::fromLatin1(book);
    }
    return {};
}

int DeleteSettlement(const QString& settNo) {
    return db::execute(s().Con1, QStringLiteral("DELETE FROM %1 WHERE SETTNO = ?").arg(t("SETTFILE")), {settNo});
}

// Tests the chain period from, period to, pay-in, payout, delivery in, delivery out. Each date may
// equal the one before it but not precede it. The first broken link is returned with its message
// and a field, and later ones are not looked at.
std::optional<DateOrderProblem> CheckSaveDateOrder(const Settlement& r) {
    // A pair with an invalid date counts as in order. With an empty payout date, delivery in is
    // therefore compared with nothing before it.
    auto before = [](const QDate& a, const QDate& b) { return a.isValid() && b.isValid() && a < b; };
    if (before(r.periodTo, r.periodFrom)) return DateOrderProblem{QStringLiteral("Invalid Date "), DateField::PeriodTo};
    if (before(r.payinDate, r.periodTo))
        return DateOrderProblem{QStringLiteral("Payin Date Must Be Greater or Equal to Period To date"), DateField::PeriodTo};
    if (before(r.payoutDate, r.payinDate)) return DateOrderProblem{QStringLiteral("Invalid Date "), DateField::Payout};
    if (before(r.delvInDate, r.payoutDate))
        return DateOrderProblem{QStringLiteral("Delivery in Date Must Be Greater or Equal to Payout date"), DateField::DelvIn};
    if (before(r.delvOutDate, r.delvInDate)) return DateOrderProblem{QStringLiteral("Invalid Date"), DateField::DelvOut};
    return std::nullopt;
}

QList<QStringList> ListSettlements(const QString& prefix, bool newestFirst) {
    QString sql = QStringLiteral("SELECT SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE FROM %1").arg(t("SETTFILE"));
    QVariantList args;
    if (!prefix.isEmpty()) {
        // Compares the leading characters instead of using LIKE, so "%" and "_" in the prefix have
        // no special meaning. The prefix SQ compares the first two characters and finds SQ9123; an
        // empty prefix lists every row.
        sql += QStringLiteral(" WHERE substr(SETTNO, 1, ?) = ?");
        // The length comes first, matching the order of the question marks.
        args << static_cast<int>(prefix.size()) << prefix;
    }
    // NULLS LAST keeps rows without a period start at the end, and SETTNO settles the order of
    // equal dates. Without newestFirst the server decides the order.
    if (newestFirst) sql += QStringLiteral(" ORDER BY PERIODFROM DESC NULLS LAST, SETTNO");
    db::Query q(s().Con1, sql, args);
    QList<QStringList> out;
    // The dates leave here as display text, which does not sort by date, so the ordering has to be
    // done in the SQL.
    while (q.next())
        out.append({q.text(0), common::dateText(q.date(1)), common::dateText(q.date(2)), common::dateText(q.date(3)),
                    common::dateText(q.date(4))});
    return out;
}

}  // namespace settlement
