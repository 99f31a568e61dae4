/*
 * Backs the account head windows with the database work on PARTYMST, its log table and the ledger
 * table PARTYTRN. Saving and deleting share one pattern: refuse early outside a transaction, then
 * open one, read the row again under a lock, write, log and commit. Refusals travel as thrown
 * common::Refusal values, so a throw inside the transaction skips the commit. Both paths learn
 * through storedGroup whether a code exists and whether it belongs to a client.
 */
#include "masters/accounts/account_heads.h"

#include "common/accounting.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "common/rights_flags.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace accounts {

namespace {

const common::Session& ses() { return common::session(); }
QString table(const char* name) { return ses().table(QLatin1String(name)); }

common::Refusal validate(const QString& text, ui::Icon icon = ui::Icon::Critical) {
    return common::Refusal(QStringLiteral("Validate"), text, icon);
}

QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
QString amount(const Decimal& d) { return db::decimalToText(d, 2); }

// Audit row of the save or delete (CreateLog): the fields as they stand.
void CreateLog(const AccountHead& a, Variant variant, const QString& status) {
    // The variant adds one column and one mark together: Plain binds 13 values, CapitalMarket 14,
    // with STAXCOMP last in both lists. Date and time come from the database and take no mark.
    const bool cap = variant == Variant::CapitalMarket;
    QString sql = QStringLiteral(
        "INSERT INTO %1 (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, ITAXNO, BRANCHIND, ACCOUNT_TYPE, PHNOS, "
        "OP_BAL, STATUS, CHNGDATE, CHNGTIME, LOGIN_USERID, MACHINEIP%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?, ?%3)");
    sql = sql.arg(table("PARTYMST_LOG"), cap ? QStringLiteral(", STAXCOMP") : QString(), cap ? QStringLiteral(", ?") : QString());
    QVariantList args{a.code, a.name, a.add1, a.add2, a.add3, a.pan, a.branch, a.accountType, a.phones,
                      amount(a.openingBalance), status, ses().LoginUserId, ses().MachineIp};
    if (cap) args << a.staxComp;
    db::execute(ses().Con1, sql, args);
}

void insertAccount(const AccountHead& a, Variant variant) {
    const bool cap = variant == Variant::CapitalMarket;
    // Values are bound by position, so this order has to match the column list below. The 18
    // shared values come first and the variant's last: 20 in all for CapitalMarket, 19 for Plain.
    QVariantList args{a.code, a.name, a.add1, a.add2, a.add3, a.phones, a.keyPerson, a.pan, a.groupLevel1, a.groupCode,
                      a.accountType, a.branch, amount(a.openingBalance), yn(a.hide), yn(a.webExport), yn(a.commonBank),
                      a.remarks, amount(a.bankRecoOpBal)};
    QString last;
    if (cap) {
        last = QStringLiteral("STAXCOMP, MARGINACCOUNT");
        args << a.staxComp << a.marginAccount;
    } else {
        last = QStringLiteral("SUBBRANCHIND");
        args << a.subBranch;
    }
    // Marks are counted from the values, so a value added without its column makes the statement
    // fail.
    QStringList marks;
    for (int i = 0; i < args.size(); ++i) marks << QStringLiteral("?");
    db::execute(ses().Con1,
                QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PHNOS, KEYPERSON, ITAXNO, "
                               "GROUPLEVEL1, GROUPCODE, ACCOUNT_TYPE, BRANCHIND, OP_BAL, HIDEACCOUNT, WEBEXPORTCLIENT, "
                               "COMMONBANK, REMARKS, BANKRECO_OPBAL, %2) VALUES (%3)")
                    .arg(table("PARTYMST"), last, marks.join(QStringLiteral(", "))),
                args);
}

// Writes only the columns of the variant in hand, so a save from one window leaves the other's
// (SUBBRANCHIND, or MARGINACCOUNT and STAXCOMP) as stored. PAR_CODE is bound last because its mark
// stands in the WHERE clause.
void UPDATEDATA(const AccountHead& a, Variant variant) {
    const bool cap = variant == Variant::CapitalMarket;
    QVariantList args{a.name, a.groupLevel1, a.groupCode, a.branch, a.accountType, a.add1, a.add2, a.add3, a.keyPerson,
                      a.phones, a.pan, a.remarks, amount(a.bankRecoOpBal), amount(a.openingBalance), yn(a.hide),
                      yn(a.webExport), yn(a.commonBank)};
    QString last;
    if (cap) {
        last = QStringLiteral("MARGINACCOUNT = ?, STAXCOMP = ?");
        args << a.marginAccount << (a.staxComp.isEmpty() ? QStringLiteral("N") : a.staxComp);
    } else {
        last = QStringLiteral("SUBBRANCHIND = ?");
        args << a.subBranch;
    }
    args << a.code;
    db::execute(ses().Con1,
                QStringLiteral("UPDATE %1 SET PAR_NAME = ?, GROUPLEVEL1 = ?, GROUPCODE = ?, BRANCHIND = ?, ACCOUNT_TYPE = ?, "
                               "PAR_ADD1 = ?, PAR_ADD2 = ?, PAR_ADD3 = ?, KEYPERSON = ?, PHNOS = ?, ITAXNO = ?, REMARKS = ?, "
                               "BANKRECO_OPBAL = ?, OP_BAL = ?, HIDEACCOUNT = ?, WEBEXPORTCLIENT = ?, COMMONBANK = ?, %2 "
                               "WHERE PAR_CODE = ?")
                    .arg(table("PARTYMST"), last),
                args);
}

// The group of the code's row; nothing when there is none. Locks the row in a transaction.
std::optional<QString> storedGroup(const QString& code, bool lock) {
    db::Query q(ses().Con1,
                QStringLiteral("SELECT coalesce(GROUPCODE, '') FROM %1 WHERE PAR_CODE = ?%2")
                    .arg(table("PARTYMST"), lock ? QStringLiteral(" FOR UPDATE") : QString()),
                {code});
    // When several rows carry the code, the first sets the answer and a client row found later
    // overrides it, so one client row is enough to refuse the code. A null group comes back as an
    // empty string, which still counts as a row.
    std::optional<QString> group;
    while (q.next())
        if (!group || q.text(0) == kClientGroup) group = q.text(0);
    return group;
}

void VERIFY(const AccountHead& a) {
    auto missing = [](const char* text) {
        return common::Refusal(QStringLiteral("Message"), QString::fromLatin1(text), ui::Icon::Warning);
    };
    if (a.name.isEmpty()) throw missing("Please  Specify A/c Description");
    if (a.groupCode.isEmpty()) throw missing("Please  Specify Group Code");
    if (a.accountType.isEmpty()) throw missing("Please  Specify A/c Type");
}

common::Refusal clientRefused() { return common::Refusal(QStringLiteral("Message"), kClientRefused, ui::Icon::Information); }

// Ledger entries other than the opening balance (a row without narration counts too).
bool financialEntriesExist(const QString& code) {
    // SQL gives null, not true, for NOT LIKE on a null NARR, so the IS NULL test is what makes
    // such a row count. The percent sign in the pattern survives arg() because no digit follows
    // it.
    return db::exists(ses().Con1,
                      QStringLiteral("SELECT 1 FROM %1 WHERE PARTY_CD = ? AND (NARR IS NULL OR NARR NOT LIKE 'Op.Bal%') LIMIT 1")
                          .arg(table("PARTYTRN")),
                      {code});
}

}  // namespace

// Three answers in order: everything when rights do not apply, the administrator's pass when no
// row was found, else the stored flags. An administrator who has a row is therefore bound by its
// flags.
bool AccountRights::allows(int position) const {
    if (!apply) return true;
    if (!hasRow) return administrator;
    return common::rightsFlagGrants(flags, position);
}

AccountRights loadAccountRights() {
    AccountRights r;
    r.apply = ses().FoNewSecurity == QLatin1String("Y");
    r.administrator = ses().LoginRecordId == QLatin1String("00");
    if (!r.apply) return r;
    db::Query q(ses().Con1,
                QStringLiteral("SELECT coalesce(SECTYPE, '10000') FROM %1 WHERE MNUNAME = 'Account Head Detail' AND "
                               "upper(USERID) = ? LIMIT 1")
                    .arg(table("CAPMNUFILENEW")),
                {ses().LoginUserId.toUpper()});
    r.hasRow = q.next();
    if (r.hasRow) r.flags = q.text(0);
    return r;
}

CodeKind lookupCode(const QString& code) {
    // The optional tells a missing row from a row without a group: the first gives New, the second
    // Account.
    const auto group = storedGroup(code, false);
    if (!group) return CodeKind::New;
    return *group == kClientGroup ? CodeKind::Client : CodeKind::Account;
}

// Columns are read by number, so the select list and the indexes must move together. Columns 0 to
// 16 are shared; from 17 on the variant decides, with STAXCOMP and MARGINACCOUNT or with
// SUBBRANCHIND alone.
std::optional<AccountHead> SHOWDATA(const QString& code, Variant variant) {
    const bool cap = variant == Variant::CapitalMarket;
    db::Query q(ses().Con1,
                QStringLiteral("SELECT PAR_NAME, GROUPLEVEL1, GROUPCODE, PAR_ADD1, PAR_ADD2, PAR_ADD3, coalesce(OP_BAL, 0), "
                               "ITAXNO, PHNOS, KEYPERSON, coalesce(BRANCHIND, 'HO'), WEBEXPORTCLIENT, HIDEACCOUNT, "
                               "ACCOUNT_TYPE, COMMONBANK, REMARKS, abs(coalesce(BANKRECO_OPBAL, 0)), %2 "
                               "FROM %1 WHERE PAR_CODE = ? LIMIT 1")
                    .arg(table("PARTYMST"), cap ? QStringLiteral("coalesce(STAXCOMP, 'N'), MARGINACCOUNT")
                                                : QStringLiteral("SUBBRANCHIND")),
                {code});
    if (!q.next()) return std::nullopt;
    AccountHead a;
    a.code = code;
    a.name = q.text(0);
    a.groupLevel1 = q.text(1);
    a.groupCode = q.text(2);
    a.add1 = q.text(3);
    a.add2 = q.text(4);
    a.add3 = q.text(5);
    a.openingBalance = q.dec(6);
    a.pan = q.text(7);
    a.phones = q.text(8);
    a.keyPerson = q.text(9);
    a.branch = q.text(10);
    // Any value but Y, null included, reads as false; yn() is the writing side.
    a.webExport = q.text(11) == QLatin1String("Y");
    a.hide = q.text(12) == QLatin1String("Y");
    a.accountType = q.text(13);
    a.commonBank = q.text(14) == QLatin1String("Y");
    a.remarks = q.text(15);
    // The query takes abs(), so a stored -250 arrives as 250, unlike the opening balance, which
    // keeps its sign.
    a.bankRecoOpBal = q.dec(16);
    if (cap) {
        a.staxComp = q.text(17);
        a.marginAccount = q.text(18);
    } else {
        a.subBranch = q.text(17);
    }
    return a;
}

bool openingBalanceOpen(const QString& groupCode) {
    return ses().LoginRecordId == QLatin1String("00") || common::HasOpBalGroupRight(groupCode, ses().LoginUserId.toUpper());
}

// Checks run in order: client account, right to add or change, required fields, then the group
// again under the lock. Whether `before` holds a row picks the right that is needed, so that must
// still be true when the row is written.
std::optional<Saved> saveAccount(const AccountHead& a, Variant variant, const AccountRights& rights) {
    if (a.code.isEmpty()) return std::nullopt;
    const auto before = storedGroup(a.code, false);
    if (before && *before == kClientGroup) throw clientRefused();
    if (!before && !rights.mayAdd()) throw validate(kNoNewAccounts);
    if (before && !rights.mayChange()) throw validate(QStringLiteral("You are not Allowed to Change A/c Details"));
    VERIFY(a);

    db::Transaction t(ses().Con1);
    // Read again under the row lock: another workstation may have saved the code meanwhile.
    const auto group = storedGroup(a.code, true);
    if (group && *group == kClientGroup) throw clientRefused();
    // Compares presence only. A row that appeared since the first read would turn a checked add
    // into a change the user may have no right to; a row that vanished would do the reverse.
    if (group.has_value() != before.has_value())
        throw validate(QStringLiteral("This A/c Code was just saved on another workstation. Show it again and retry."),
                       ui::Icon::Warning);
    Saved saved;
    if (!group) {
        insertAccount(a, variant);
        saved = Saved::Inserted;
    } else {
        UPDATEDATA(a, variant);
        saved = Saved::Updated;
    }
    CreateLog(a, variant, saved == Saved::Inserted ? QStringLiteral("ADD") : QStringLiteral("CHANGE"));
    // Posts the balance before the commit, so a false result throws while the account row and
    // audit row can still be undone.
    if (!common::SaveOpeningBalance(a.code.trimmed(), a.openingBalance))
        throw common::Refusal(QStringLiteral("Message"),
                              QStringLiteral("The ledger holds an 'Op.Balance' entry of this A/c that is not an opening "
                                             "balance. Nothing was saved."),
                              ui::Icon::Critical);
    t.commit();
    return saved;
}

bool deleteAccount(const AccountHead& fields, Variant variant, const AccountRights& rights,
                   const std::function<bool()>& confirm) {
    const QString& code = fields.code;
    if (code.isEmpty()) throw validate(QStringLiteral("A/c Code is Missing"), ui::Icon::Information);
    const auto group = storedGroup(code, false);
    if (group && *group == kClientGroup) throw clientRefused();
    if (!rights.mayDelete()) throw validate(QStringLiteral("You are not Allowed to Delete A/c"));
    if (!group)
        throw validate(QStringLiteral("No A/c Exist for this A/c Code. Nothing Deleted."), ui::Icon::Information);
    const common::Refusal financial(QStringLiteral("Error"), QStringLiteral("Financial Exist for this A/c Code"),
                                    ui::Icon::Critical);
    // The ledger is checked before the question, so confirm() is not asked for an account that has
    // to stay anyway.
    if (financialEntriesExist(code)) throw financial;
    // A row with both amounts null or zero adds up to 0 and asks nothing; a credit of 500 with a
    // null debit gives 500 and asks.
    const bool openingBalance = db::exists(
        ses().Con1,
        QStringLiteral("SELECT 1 FROM %1 WHERE PARTY_CD = ? AND NARR LIKE 'Op.Bal%' AND coalesce(CREDIT, 0) + "
                       "coalesce(DEBIT, 0) <> 0 LIMIT 1")
            .arg(table("PARTYTRN")),
        {code});
    if (openingBalance && !confirm()) return false;

    // Opened only after the answer, so no row lock is held while the user decides.
    db::Transaction t(ses().Con1);
    if (!storedGroup(code, true))
        throw validate(QStringLiteral("No A/c Exist for this A/c Code. Nothing Deleted."), ui::Icon::Information);
    // An entry posted while the question was open keeps the account.
    if (financialEntriesExist(code)) throw financial;
    db::execute(ses().Con1, QStringLiteral("DELETE FROM %1 WHERE PAR_CODE = ?").arg(table("PARTYMST")), {code});
    // Ledger rows with other narrations were refused above, so this is meant for the
    // opening-balance rows.
    db::execute(ses().Con1, QStringLiteral("DELETE FROM %1 WHERE PARTY_CD = ?").arg(table("PARTYTRN")), {code});
    CreateLog(fields, variant, QStringLiteral("DELETED"));
    t.commit();
    return true;
}

}  // namespace accounts
