/*
 * Books a receipt or issue of securities in SECURITYDEPOSIT: one row for the client and one or two
 * on the opposite side for the pledge accounts. saveDeposit leads: it checks quantity and date,
 * locks the holding, reads the balance through stockOf, lets VERIFY judge the entry and has
 * deposit write the rows. No balance is stored; it is summed from the rows at each read.
 */
#include "holdings/collateral/deposit_ledger.h"

#include "common/day_lock.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"

namespace collateral {

namespace {
QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }
db::Decimal numberOf(const QString& text) { return db::decimalFromText(common::leadingNumber(text)); }
// A quantity as the ledger stores it: whole, halves to the even neighbour.
QString whole(const QString& text) { return db::decimalToText(db::roundHalfEven(numberOf(text), 0)); }
EntryRefusal validate(const char* text, ui::Icon icon, EntryField focus = EntryField::Stays) {
    return {QString::fromLatin1(text), icon, focus};
}
}  // namespace

// GROUP BY is what tells "no rows" from a zero balance: without it the sums would return one row
// of nulls even when nothing matches, and the caller would never get the empty result.
std::optional<Balance> stockOf(const QString& client, const QString& scrip, const QString& marketType) {
    db::Query q(con(), QStringLiteral("SELECT sum(coalesce(PQTYCREDIT, 0) - coalesce(PQTYDEBIT, 0)), "
                                      "sum(coalesce(DQTYCREDIT, 0) - coalesce(DQTYDEBIT, 0)) FROM %1 "
                                      "WHERE CLIENTCD = ? AND SCRIPCD = ? AND MKTTYPE = ? GROUP BY CLIENTCD")
                           .arg(table("SECURITYDEPOSIT")),
                {client, scrip, marketType});
    if (!q.next()) return std::nullopt;
    return Balance{q.dec(0), q.dec(1)};
}

// The first failing check wins, so the order decides which message and focus the operator gets. An
// issue may use up the whole balance: with 100 in stock, 100 passes and 101 is refused. A receipt
// is not compared with the stock.
std::optional<EntryRefusal> VERIFY(const DepositEntry& e, const db::Decimal& balance) {
    constexpr ui::Icon warn = ui::Icon::Warning, info = ui::Icon::Information;
    if (e.client.isEmpty()) return validate("Please Specify Client Code", warn);
    if (e.scrip.isEmpty()) return validate("Please Specify Scrip Code", warn);
    if (e.issued && numberOf(e.qty) > balance) return validate("Qty Can't Be Greater then Stock Qty", warn);
    if (e.pledge1.isEmpty()) return validate("Pledge Code is missing", info, EntryField::Pledge1);
    if (!common::PartyExists(e.pledge1)) return validate("Invalid Code", info, EntryField::Pledge1);
    if (e.pledge2.isEmpty() && !e.qty2.isEmpty()) return validate("Pledge Code2 is missing", info, EntryField::Pledge2);
    if (!e.pledge2.isEmpty() && e.qty2.isEmpty()) return validate("Qty for Pledge Code2 is missing", info, EntryField::Qty2);
    if (!e.pledge2.isEmpty() && !common::PartyExists(e.pledge2)) return validate("Invalid Code", info, EntryField::Pledge2);
    // The pledge quantities must account for the whole movement: 100 split into 60 and 40 passes,
    // 60 and 30 does not.
    if (numberOf(e.qty1) + numberOf(e.qty2) != numberOf(e.qty)) return validate("Qty Mismatch ", info, EntryField::Qty1);
    return std::nullopt;
}

// Opens no transaction of its own, so the rows stand or fall together only inside the caller's.
void deposit(const DepositEntry& e) {
    const bool demat = e.delivery == QLatin1String("Demat");
    const QString sql = QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, TRXDATE, PQTYDEBIT, PQTYCREDIT, DQTYDEBIT, DQTYCREDIT, "
                                       "REFNO, MKTTYPE, SEC_DPID, SEC_DPCLIENTID, PURPOSE) "
                                       "VALUES (?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?, ?, ?, ?)")
                            .arg(table("SECURITYDEPOSIT"));
    const QDate day = common::dateOf(e.date);
    // Puts the quantity into one of the four quantity columns and 0 into the other three: the
    // delivery picks the D or the P pair, credit picks the side.
    auto row = [&](const QString& account, const QString& qty, bool credit) {
        const QString q = whole(qty);
        const QString zero = QStringLiteral("0");
        db::execute(con(), sql,
                    {account, e.scrip, day, !demat && !credit ? q : zero, !demat && credit ? q : zero,
                     demat && !credit ? q : zero, demat && credit ? q : zero, e.refNo, e.marketType, e.dpId, e.dpAccount,
                     e.purpose});
    };
    // A Demat receipt of 100 split into 60 and 40 gives the client DQTYCREDIT 100 and the pledge
    // accounts DQTYDEBIT 60 and 40; an issue swaps the sides.
    row(e.client, e.qty, !e.issued);
    row(e.pledge1, e.qty1, e.issued);
    if (!e.pledge2.isEmpty() && !e.qty2.isEmpty()) row(e.pledge2, e.qty2, e.issued);
}

std::optional<EntryRefusal> saveDeposit(const DepositEntry& e) {
    if (numberOf(e.qty) == 0)
        return validate("No Security Deposited in the Stock to Issue", ui::Icon::Warning);
    // deposit converts the same text without a check of its own, so an unreadable date has to stop
    // here.
    if (!common::readDateText(e.date)) return validate("Invalid Date", ui::Icon::Warning, EntryField::Date);
    db::Transaction tx(con());
    // Two workstations issuing the same holding take turns, each seeing the other's rows.
    common::lockRun(con(), common::session().user,
                    QStringList{QStringLiteral("SECURITYDEPOSIT"), e.client, e.scrip, e.marketType}.join(QLatin1Char('|')));
    // Stays 0 when the client has no row of the scrip, which makes VERIFY refuse an issue of any
    // positive quantity.
    db::Decimal balance = 0;
    if (const auto b = stockOf(e.client, e.scrip, e.marketType))
        balance = e.delivery == QLatin1String("Demat") ? b->demat : b->physical;
    // No ledger row has been written at this point, so a refusal can leave without a commit.
    if (auto refused = VERIFY(e, balance)) return refused;
    deposit(e);
    tx.commit();
    return std::nullopt;
}

}  // namespace collateral
