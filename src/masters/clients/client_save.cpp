/*
 * Checks, saves, logs and deletes one client of the local database, and copies a new client into
 * the linked F&O database when that is asked for. saveClient takes the rights and locked-field
 * checks first, then locks the code, compares the stored row with the one shown, runs validInput
 * and writes the dependent tables and the client row in one transaction. The linked copy,
 * MultiDBEntry, runs after that commit on its own connection and reuses the bank and margin
 * helpers there. deleteClient takes the same lock, refuses while entries exist, logs the slabs and
 * removes the rows. The connection, the user and the table names come from the shared session, so
 * the helpers that use con() belong to whatever transaction the caller has open.
 */
#include "masters/clients/client_save.h"

#include "masters/clients/client_copy.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSqlRecord>

#include "common/accounting.h"
#include "common/day_lock.h"
#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "common/text_helpers.h"
#include "platform/db/db.h"
#include "platform/db/decimal.h"
#include "platform/mail/mail.h"

namespace clients {

namespace {

const QString kValidate = QStringLiteral("Validate");
// An override for the whole process. While it is unset, markDailyDiffAccounts decides from the
// company prefix.
std::optional<bool> g_markDailyDiff;

common::Session& ses() { return common::session(); }
const QSqlDatabase& con() { return common::session().Con1; }
QString t(const char* name) { return ses().table(QLatin1String(name)); }
// A null that still carries the text type, so a bound value is a text NULL rather than a variant
// without a type.
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
// Empty controls are stored as NULL, never as an empty string. The queries here rely on that, for
// instance the test AC_TYPE IS NULL in BankUpd.
QVariant textOrNull(const QString& s) { return s.isEmpty() ? nullText() : QVariant(s); }
// A box that is missing from the form gives empty text and so counts as not ticked.
bool ticked(const Form& f, const char* box) { return f.value(QLatin1String(box)) == QLatin1String("1"); }

// The record's current row as a map. The names are put in upper case because PostgreSQL folds
// unquoted names to lower case, while the look-ups in this code use upper-case keys.
QVariantMap rowOf(db::Query& q) {
    QVariantMap m;
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i).toUpper(), q.raw().value(i));
    return m;
}

// The first row of the statement, or an empty map.
QVariantMap firstRow(const QString& sql, const QVariantList& args = {}) {
    db::Query q(con(), sql, args);
    return q.next() ? rowOf(q) : QVariantMap{};
}

// Null and empty both come out as empty text. Code that must tell them apart, such as sameRow, has
// to test isNull as well.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The step the save has reached, for the report of a failure.
struct Steps {
    // Stays empty until the first at(), so a failure before the transaction has begun is reported
    // without a step number.
    QString last;
    void at(int n) { last = QString::number(n); }
};

// The row of the client is the same as when it was shown: column by column, as text.
bool sameRow(const QVariantMap& shown, const QVariantMap& now) {
    // Walks the columns of the row as shown, so a column added to the table since then does not
    // count as a change. Null against empty text does count: both read as "" but their isNull
    // differs. A shown null whose column is now absent counts as equal.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (textOf(it.value()) != textOf(now.value(it.key())) || it.value().isNull() != now.value(it.key()).isNull()) return false;
    return true;
}

// Switches of PARTYMANDATORY: "Y" on; a null (or no row, or no column) counts as the default.
bool switchOn(const QVariantMap& mandatory, const char* column, bool nullMeans) {
    // Any filled value other than the exact "Y" switches the check off. With nullMeans true, a
    // null gives true, "Y" gives true and "N" gives false.
    const QString v = textOf(mandatory.value(QLatin1String(column)));
    return v.isEmpty() ? nullMeans : v == QLatin1String("Y");
}

// The opening balance as a signed number text (Debit negative).
QString signedBalance(const Form& f) {
    // For "Debit", "500" becomes "-500", and a typed "-500" becomes "500" because the sign is
    // turned round rather than doubled. Other sides keep the number as typed. "0" is returned
    // early so that it never becomes "-0".
    const QString amount = common::leadingNumber(f.value(QStringLiteral("op_bal")));
    if (f.value(QStringLiteral("Frame2")) != QLatin1String("Debit") || amount == QLatin1String("0")) return amount;
    return amount.startsWith(QLatin1Char('-')) ? amount.mid(1) : QLatin1Char('-') + amount;
}

// The PARTYMST_FIXES columns and the controls that show them.
struct FixColumn {
    // The table's column. The control beside it is the key into the form and must match its
    // spelling exactly: FOTOTMINBROK is read from "FOtotminbrok", TURNTAXST from "Combo3" and
    // CUSTODIAN from "Combo5".
    const char* column;
    const char* control;
};
const FixColumn kFixColumns[] = {
    {"FOSTAX", "FOSTAX"},           {"STAX_FONSETAX", "STAX_FONSETAX"},   {"RSTAX_FOSTAMP", "RSTAX_FOSTAMP"},
    {"FOTOTMINBROK", "FOtotminbrok"}, {"BROKUPTODEC", "BROKUPTODEC"},     {"FOBROKFLAG", "FOBROKFLAG"},
    {"FOSTT", "FOSTT"},             {"FO_TAX1", "FO_TAX1"},               {"FO_TAX2", "FO_TAX2"},
    {"FOTAX1APPL", "FOTAX1APPL"},   {"FOTAX2APPL", "FOTAX2APPL"},         {"FONSETAX", "FONSETAX"},
    {"FOSTAMPDUTYPER", "FOStampDutyPer"}, {"TURNTAXPERFO", "TURNTAXPERFO"}, {"BROK_STRIKEPREM", "BROK_STRIKEPREM"},
    {"STAMPDUTYAPPLIED", "STAMPDUTYAPPLIED"}, {"TURNTAXST", "Combo3"},    {"OPTION_TAX_PER", "OPTION_TAX_PER"},
    {"FO_TAX3", "FO_TAX3"},         {"CUSTODIAN", "Combo5"},
};

// The value stored for one per-exchange column. A blank FOBROKFLAG becomes "N" instead of NULL,
// and BROKUPTODEC loses its outer blanks. CreateLog calls this for FOBROKFLAG too, so the log and
// the settings row agree.
QVariant fixValue(const Form& f, const QString& column, const QString& control) {
    const QString text = f.value(control);
    if (column == QLatin1String("FOBROKFLAG")) return text.trimmed().isEmpty() ? QVariant(QStringLiteral("N")) : QVariant(text);
    if (column == QLatin1String("BROKUPTODEC")) return textOrNull(text.trimmed());
    return textOrNull(text);
}

// FIXES: the shown exchange's row is overwritten; without one, every listed exchange that has
// no row gets one with the values shown.
void FIXES(const QString& code, const Form& f) {
    // PAR_CODE comes first in both lists so that mid(1) can drop it for the UPDATE, where the code
    // belongs in the WHERE clause. Columns and values must stay in step.
    QStringList columns{QStringLiteral("PAR_CODE")};
    QVariantList values{code};
    for (const FixColumn& c : kFixColumns) {
        columns << QLatin1String(c.column);
        values << fixValue(f, QLatin1String(c.column), QLatin1String(c.control));
    }
    // The exchange shown is the key of the UPDATE and is never among the columns being set.
    const QString exchange = f.value(QStringLiteral("Combo4"));
    QStringList sets;
    for (const QString& c : columns.mid(1)) sets << c + QStringLiteral(" = ?");
    const int changed = db::execute(con(),
                                    QStringLiteral("UPDATE %1 SET %2 WHERE PAR_CODE = ? AND EXCHANGE = ?")
                                        .arg(t("PARTYMST_FIXES"), sets.join(QStringLiteral(", "))),
                                    values.mid(1) + QVariantList{code, exchange});
    // PostgreSQL counts the rows that matched, even when the values stay the same, so zero means
    // that the client has no row for this exchange.
    if (changed > 0) return;
    QStringList marks;
    // The <= gives one mark more than there are columns, for the EXCHANGE added in the statement.
    // With the 20 columns of kFixColumns and PAR_CODE that makes 22 marks.
    for (int i = 0; i <= columns.size(); ++i) marks << QStringLiteral("?");
    // Rows that already exist for other exchanges keep their values, because the insert does
    // nothing on a conflict. The conflict key reads a null EXCHANGE as NFO, and PostgreSQL needs a
    // unique index on exactly that key for the clause to be accepted.
    for (const QString& listed : items::exchanges())
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (%2, EXCHANGE) VALUES (%3) ON CONFLICT (PAR_CODE, (coalesce(EXCHANGE, 'NFO'))) DO NOTHING")
                        .arg(t("PARTYMST_FIXES"), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values + QVariantList{listed});
}

// SaveChrg: the labelled stations' switches into STAXFILE.
void SaveChrg(const QString& code, const QList<StationRow>& stations) {
    for (const StationRow& s : stations) {
        // A station without an exchange label is skipped, so nothing is written for it and a row
        // it may have in STAXFILE stays untouched.
        if (s.exchange.isEmpty()) continue;
        // The order of the switches follows the column order of both statements below. The station
        // and client code are appended last in each, so one list serves the UPDATE and the INSERT.
        const QVariantList switches{textOrNull(s.brokerage), textOrNull(s.stax), textOrNull(s.trxnTax), textOrNull(s.staxTrxn),
                                    textOrNull(s.staxStamp)};
        const int changed = db::execute(
            con(),
            QStringLiteral("UPDATE %1 SET BROKERAGE = ?, STAX = ?, NSETAX = ?, RSTAX_NSETAX = ?, STAX_STAMP = ? "
                           "WHERE STATION = ? AND CLIENTCD = ?")
                .arg(t("STAXFILE")),
            switches + QVariantList{s.code, code});
        if (changed == 0)
            db::execute(con(),
                        QStringLiteral("INSERT INTO %1 (BROKERAGE, STAX, NSETAX, RSTAX_NSETAX, STAX_STAMP, STATION, CLIENTCD) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(t("STAXFILE")),
                        switches + QVariantList{s.code, code});
    }
}

// BankUpd: the client's bank row for the account number and type shown (a row without a type
// stands for any type). An empty account number writes no row.
void BankUpd(const QSqlDatabase& c, const QString& bankTable, const QString& code, const Form& f, bool dropQuotes) {
    // The account number is part of the key. Typing a different number therefore adds a new bank
    // row and leaves the row of the earlier number in place.
    const QString account = f.value(QStringLiteral("bankacno1"));
    if (account.isEmpty()) return;
    const QString type = f.value(QStringLiteral("Combo2"));
    const QString bank = f.value(QStringLiteral("Bankname1"));
    // An empty type can match only rows whose AC_TYPE is null, and the INSERT stores an empty type
    // as null, so the next save finds that row again. The UPDATE does not set AC_TYPE: a row
    // without a type keeps none.
    const QVariantList where{code, account, type};
    const int changed =
        db::execute(c,
                    QStringLiteral("UPDATE %1 SET BANKNAME = ?, BANKADD1 = ?, BANKADD2 = ?, MICRNO = ? "
                                   "WHERE CLIENTCODE = ? AND BANKACNO = ? AND (AC_TYPE = ? OR AC_TYPE IS NULL)")
                        .arg(bankTable),
                    QVariantList{textOrNull(dropQuotes ? QString(bank).remove(QLatin1Char('\'')) : bank),
                                 textOrNull(f.value(QStringLiteral("Bankadd11"))), textOrNull(f.value(QStringLiteral("bankadd12"))),
                                 textOrNull(f.value(QStringLiteral("MICRNO")))} +
                        where);
    if (changed == 0)
        db::execute(c,
                    QStringLiteral("INSERT INTO %1 (CLIENTCODE, BANKACNO, BANKNAME, BANKADD1, BANKADD2, AC_TYPE, MICRNO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(bankTable),
                    {code, account, textOrNull(bank), textOrNull(f.value(QStringLiteral("Bankadd11"))),
                     textOrNull(f.value(QStringLiteral("bankadd12"))), textOrNull(type), textOrNull(f.value(QStringLiteral("MICRNO")))});
}

// The margin sub-accounts: kind, box, name prefix.
struct MarginKind {
    // The control that holds the sub-account's code. The prefix goes in front of the client name
    // to form the account's name.
    const char* box;
    const char* prefix;
};
// The position is the kind less one, so reordering this list changes what the callers' 1, 2 and 3
// stand for. Kind 1 must stay FODAILYMARGINCODE, because saveClient leaves that kind to the linked
// database when there is a link.
const MarginKind kMarginKinds[] = {{"FODAILYMARGINCODE", "DM-"}, {"marginaccount", "SM-"}, {"FODAILYDIFFCODE", "DD-"}};

// OpenFOMarginCode: the sub-account of the kind (1 to 3), when no account has its code.
void OpenFOMarginCode(const QSqlDatabase& c, const QString& partyTable, int kind, const Form& f) {
    // The kind must be 1, 2 or 3, since nothing checks the index. For kind 1 and a client named
    // "ABC" the new account is called "DM-ABC".
    const MarginKind& k = kMarginKinds[kind - 1];
    QString code = f.value(QLatin1String(k.box));
    // Quotes are dropped before the test, so a box holding nothing but quotes opens no account. An
    // account that already has the code is left as it is, even when the client's name has changed
    // since.
    code.remove(QLatin1Char('\''));
    if (code.isEmpty()) return;
    db::execute(c,
                QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, CONTRACT, MEMBER, GROUPCODE, NSETAX, GROUPLEVEL1, ALBMBFBROK, "
                               "BROKERNAME) SELECT ?, ?, 'N', 'N', 'Sundry Debtors/Creditors', 'N', 'Sundry Debtors/Creditors', "
                               "'N', ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = ?)")
                    .arg(partyTable),
                {code, QLatin1String(k.prefix) + f.value(QStringLiteral("CLNTNAME")),
                 kind == 3 && markDailyDiffAccounts() ? QVariant(QStringLiteral("**********")) : nullText(), code});
}

// SubClientUpd: the client's own depository account, once.
void SubClientUpd(const QString& code, const Form& f) {
    const QString dp = f.value(QStringLiteral("dpcode")), account = f.value(QStringLiteral("dpaccountno"));
    // The row is keyed by client, DP code and account together. Saving again with the same pair
    // adds nothing, a changed pair adds a second row, and another client's row with the same pair
    // does not stop the insert.
    if (dp.isEmpty() && account.isEmpty()) return;
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (CLIENTCD, SUBNAME, DPCODE, DPACNO, ACCOUNT_TYPE, DPTYPE) "
                               "SELECT ?, ?, ?, ?, 'Client A/c', ? WHERE NOT EXISTS "
                               "(SELECT 1 FROM %1 WHERE CLIENTCD = ? AND DPCODE = ? AND DPACNO = ?)")
                    .arg(t("SUBCLIENT")),
                {code, textOrNull(f.value(QStringLiteral("CLNTNAME"))), dp, account, textOrNull(f.value(QStringLiteral("dptype"))),
                 code, dp, account});
}

// Odin_Entry / Odin_Update: the trading-terminal client list.
void Odin(const QString& code, const Form& f, const QVariant& openDate, bool add) {
    // The code is bound last in both statements, so the same list serves adding and changing. The
    // opening date comes from the caller already converted for its column, not as the text of the
    // form.
    const QVariantList values{textOrNull(f.value(QStringLiteral("CLNTNAME"))), textOrNull(f.value(QStringLiteral("GroupCd"))),
                              textOrNull(f.value(QStringLiteral("GroupAdmin"))), textOrNull(f.value(QStringLiteral("branchIND"))),
                              openDate};
    if (add)
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (NAME, GROUPCD, GROUPADMIN, BRANCH, ACOPENDATE, CODE) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(t("CLIENT_LIST")),
                    values + QVariantList{code});
    else
        db::execute(con(),
                    QStringLiteral("UPDATE %1 SET NAME = ?, GROUPCD = ?, GROUPADMIN = ?, BRANCH = ?, ACOPENDATE = ? WHERE CODE = ?")
                        .arg(t("CLIENT_LIST")),
                    values + QVariantList{code});
}

// The client row's columns: the record, with the mobile number trimmed.
QVariantMap rowColumns(const ClientInput& in, bool isNew) {
    // The replacement is made only when the record carries MOBILENOS, so this step never adds a
    // column that recordOf left out. Blanks alone become NULL.
    QVariantMap c = recordOf(in.form, in.shown, isNew, ses().LoginUserId).columns;
    if (c.contains(QStringLiteral("MOBILENOS")))
        c.insert(QStringLiteral("MOBILENOS"), textOrNull(in.form.value(QStringLiteral("mobileno")).trimmed()));
    return c;
}

// Inserts or updates one client row. The table name must already be the full one from ses().table.
// The map must hold at least one column besides PAR_CODE, since an empty list would leave either
// statement malformed.
void writeRow(const QString& table, const QString& code, const QVariantMap& columns, bool add) {
    QStringList names;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // The code is bound on its own, as the first value of the INSERT and as the key of the
        // UPDATE, so a PAR_CODE in the map would name the column twice.
        if (it.key() == QLatin1String("PAR_CODE")) continue;
        names << it.key();
        values << it.value();
    }
    if (add) {
        QStringList marks;
        // One mark more than the names, for PAR_CODE in front of them.
        for (int i = 0; i <= names.size(); ++i) marks << QStringLiteral("?");
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (PAR_CODE, %2) VALUES (%3)")
                        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    QVariantList{code} + values);
        return;
    }
    QStringList sets;
    for (const QString& n : names) sets << n + QStringLiteral(" = ?");
    db::execute(con(), QStringLiteral("UPDATE %1 SET %2 WHERE PAR_CODE = ?").arg(table, sets.join(QStringLiteral(", "))),
                values + QVariantList{code});
}

// A field locked for the user may not change a stored value.
void refuseLockedChanges(const ClientInput& in) {
    for (const QString& control : in.locked) {
        // Locked names that belong to no record column are passed over, since there is no stored
        // value behind them to protect.
        const Binding* b = bindingOfControl(control);
        if (!b) continue;
        // Compares with the value shown, not with the database; saveClient later checks that the
        // shown row is still the stored one. A field that was empty may be filled in although it
        // is locked, but a filled one may be neither changed nor cleared.
        const QString before = in.shown.value(control);
        if (!before.isEmpty() && in.form.value(control) != before)
            throw common::Refusal(kValidate, QStringLiteral("%1 is locked for you and may not be changed.")
                                                 .arg(b->caption.isEmpty() ? control : b->caption));
    }
}

// The code's lock for the rest of the transaction, then its row as stored.
QVariantMap lockedRow(const QString& table, const QString& code) {
    // FOR UPDATE locks only a row that exists. The lock on the key comes first so that two
    // workstations adding the same new code also wait for each other. Call this inside a
    // transaction, or the row lock ends with the statement.
    common::lockRun(con(), ses().user, clientLockKey(table, code));
    return firstRow(QStringLiteral("SELECT * FROM %1 WHERE PAR_CODE = ? FOR UPDATE").arg(ses().table(table)), {code});
}


// The columns of the client row that the copy carries into the F&O database.
const char* const kCopiedColumns[] = {
    "PAR_CODE", "PAR_NAME", "PAR_ADD1", "PAR_ADD11", "PAR_ADD2", "PAR_ADD21", "PAR_ADD3", "PAR_ADD31", "PAR_ADD4", "PAR_ADD41",
    "GURANTOR", "CONTRACT", "MEMBER", "SHORTNM", "GROUPCODE", "ITAXNO", "UCICATG", "GROUPCLIENT", "DPACCOUNTNO", "DPCODE",
    "DPTYPE", "ORDERCONF", "MOBILENOS", "MARGIN", "GROUPLEVEL1", "MARGINACCOUNT", "INTRODATE", "INCORPDATE", "ROC_REGNO",
    "ROC_AUTH", "ROC_PLACE", "ROC_CONTPERSON", "ROC_CONTDESG", "ROC_CONTADD", "ROC_DR_NAME", "ROC_DR_ADD", "ROC_DR_PHONE",
    "ROC_DR_ITAXNO", "ROC_DR_EMAIL", "EMAILNO", "CONFIRMATIONMODE", "BANKACNO1", "BANKNAME1", "BANKADD11", "BANKADD12",
    "MICRNO", "AC_TYPE", "INTROBY", "PHNOS", "REMARKS", "EXPFLAG", "EXPFLAGBSE", "OPERATOR", "GROUPCD", "GROUPADMIN", "DEALER",
    "PINCODE", "CITY", "STATE", "COUNTRY", "ACSTATUS", "FOSTAX", "FODAILYDIFFCODE", "FODAILYMARGINCODE", "FOMARGINAPPLIED",
    "ACSTATUSDATE", "BROKUPTODEC", "BRANCHIND", "FOSLABID", "BROKSLABID", "FONSETAX", "MARGINTYPE", "STKVAR", "CATG"};


// Every address of the field (one, or several separated by ";") holds "@" and may reach a mail
// server: no control character, none of <>,;.
bool emailFieldSendable(const QString& field) {
    if (!mail::addressFieldProblem(field).isEmpty()) return false;
    const QStringList addresses = mail::splitAddresses(field);
    // The test for an empty list is needed because all_of is true for no elements, and a field
    // without any address would pass.
    return !addresses.isEmpty() && std::all_of(addresses.begin(), addresses.end(), [](const QString& a) { return a.contains(QLatin1Char('@')); });
}

// The capital-market brokerage master opens for a new client only for a user whose three-flag
// row of "Brokerage Master" restricts nothing, in either edition.
bool capitalBrokerageOpens() {
    // The user is compared in upper case on both sides. A user without such a row gets false, the
    // same as one whose flags are not exactly "000".
    db::Query q(con(), QStringLiteral("SELECT SECTYPE FROM %1 WHERE upper(USERID) = ? AND MNUNAME = 'Brokerage Master' LIMIT 1")
                           .arg(t("CAPMNUFILE")),
                {ses().LoginUserId.toUpper()});
    return q.next() && q.text(0) == QLatin1String("000");
}

// The edition and MULTIDBCLIENT 'Y' ask for a new client's copy into the F&O database.
bool foCopyAsked() {
    // The edition is tested first, so PARAMETERS is not read at all in the other edition. A null
    // or missing MULTIDBCLIENT counts as no.
    return capitalMarketEdition() &&
           textOf(db::scalar(con(), QStringLiteral("SELECT MULTIDBCLIENT FROM %1 LIMIT 1").arg(t("PARAMETERS")))) == QLatin1String("Y");
}

}  // namespace

// An override wins when set, whether true or false; otherwise the answer is yes for the company
// prefix "YKF" alone. OpenFOMarginCode asks this for kind 3.
bool markDailyDiffAccounts() { return g_markDailyDiff.value_or(ses().CompanyPrefix == QLatin1String("YKF")); }
// Passing nullopt takes the override away and brings back the rule by prefix.
void setMarkDailyDiffAccounts(std::optional<bool> on) { g_markDailyDiff = on; }

// The link to the F&O database for a new client's copy. Empty when no copy is asked for and also
// when DBMAST has no fitting row; saveClient tells the two apart by asking foCopyAsked again. The
// ordering makes the choice stable when several rows fit.
QString foLinkName() {
    if (!foCopyAsked()) return {};
    return textOf(db::scalar(con(), QStringLiteral("SELECT LINKNAME FROM %1 WHERE EXCHANGE = 'FO' AND SEP_DB = 'Y' "
                                                   "AND LINKNAME IS NOT NULL ORDER BY LINKNAME LIMIT 1")
                                        .arg(t("DBMAST"))));
}

// Runs the checks in a fixed order and, with two exceptions further down, stops at the first that
// refuses. It only reads the database, apart from what the overwrite callback may do. The
// uniqueness checks leave out the client's own code, so saving an unchanged client does not
// collide with itself. An empty foLink skips the checks in the linked database.
Validation validInput(const ClientInput& in, const std::function<bool(const QString&)>& overwrite, const QString& foLink) {
    const Form& f = in.form;
    const auto v = [&](const char* box) { return f.value(QLatin1String(box)); };
    const QString code = v("clntcode");
    Validation r;
    // Ends the checks with a refusing notice.
    const auto refuse = [&](const QString& text, const char* focus, int tab = -1, const QString& title = kValidate) {
        // Records the notice but does not leave validInput; the caller has to return. The form
        // "return refuse(...), r;" does both, since the comma operator runs refuse first and then
        // yields r.
        r.ok = false;
        r.notices << Notice{title, text, QLatin1String(focus), tab};
    };
    // Both the status as loaded and the status now in the form must be "Disabled". Setting a
    // disabled client back to another status therefore passes, and other changes can be saved
    // along with it.
    if (in.loadedAcStatus == QLatin1String("Disabled") && v("ACSTATUS") == QLatin1String("Disabled")) {
        refuse(QStringLiteral(" Changes not Allowed for Disabled Client! "), "");
        return r;
    }
    // Without a row in PARTYMANDATORY the defaults given to switchOn apply: name, PAN, DP details,
    // phone and opening date are demanded, while city, state, pincode, e-mail, birth date and the
    // duplicate PAN check are not.
    const QVariantMap m = firstRow(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(t("PARTYMANDATORY")));
    const bool isNew = ticked(f, "Check4");
    if (switchOn(m, "NAME", true) && v("CLNTNAME").isEmpty()) return refuse("Client Name is Mandatory!", "CLNTNAME"), r;
    // Compared as decimals, so the limit is exact to the paisa: 999999999999.99 passes and
    // 1000000000000 is refused. The amount is compared as typed, before signedBalance turns its
    // sign.
    if (db::decimalFromText(common::leadingNumber(v("op_bal"))) > db::decimalFromText(QStringLiteral("999999999999.99")))
        return refuse("Invalid value for Opening Balance", "op_bal"), r;
    for (const Binding& b : bindings()) {
        // A precision of 0 marks a binding that has no number check.
        if (b.precision == 0) continue;
        try {
            const QString typed = f.value(b.control);
            // A NumberOrZero field is checked by its leading number, the others by the whole text
            // typed.
            common::checkedNumber(b.write == Write::NumberOrZero ? common::leadingNumber(typed) : typed, b.numberLabel, b.precision,
                                  b.scale);
        } catch (const common::Refusal& no) {
            r.ok = false;
            // The refusal becomes a notice with the control and its tab, so that a number out of
            // range is reported in the same way as the other checks instead of leaving the
            // function as an exception.
            r.notices << Notice{no.title(), no.text(), b.control, b.tab};
            return r;
        }
    }
    // This holds whatever the EMAIL switch says: a digital contract note always needs an address.
    if (v("contract_type") == QLatin1String("Digital") && v("EmailNo").isEmpty())
        return refuse("For Digital Contract Note Email ID is Mandatory!", "EmailNo"), r;
    if (!v("EmailNo").isEmpty() && (!v("EmailNo").contains(QLatin1Char('@')) || v("EmailNo").contains(QLatin1Char(' ')) ||
                                    !emailFieldSendable(v("EmailNo"))))
        return refuse("Email ID Entered is Invalid!", "EmailNo"), r;
    if (switchOn(m, "CITY", false) && v("CITY").isEmpty()) return refuse("City is Mandatory!", "CITY"), r;
    if (switchOn(m, "STATE", false) && v("STATE").isEmpty()) return refuse("State is Mandatory!", "STATE"), r;
    if (switchOn(m, "PINCODE", false) && v("pincode").isEmpty()) return refuse("Pincode is Mandatory!", "pincode"), r;
    if (!v("pincode").isEmpty() && !common::IsValidPinCode(v("pincode"))) return refuse("Invalid Pin Code!", "pincode"), r;
    const QString pan = v("itaxno");
    if (switchOn(m, "PANNO", true) && pan.isEmpty()) return refuse("PAN No is Mandatory!", "itaxno"), r;
    // Only enabled clients count as duplicates, and a null status counts as enabled. The PAN of a
    // disabled client can therefore be used again.
    if (switchOn(m, "PAN_DUP", false) && !pan.isEmpty()) {
        const QVariant other = db::scalar(con(),
                                          QStringLiteral("SELECT PAR_CODE FROM %1 WHERE ITAXNO = ? AND PAR_CODE <> ? AND "
                                                         "coalesce(ACSTATUS, 'Enabled') = 'Enabled' ORDER BY PAR_CODE LIMIT 1")
                                              .arg(t("PARTYMST")),
                                          {pan, code});
        if (other.isValid())
            return refuse(QStringLiteral("Pan No: %1 already exist in Code '%2'").arg(pan, other.toString()), "itaxno"), r;
    }
    if (switchOn(m, "EMAIL", false) && v("EmailNo").isEmpty()) return refuse("Email ID is Mandatory", "EmailNo"), r;
    if (!pan.isEmpty() && !common::IsValidPanNo(pan)) return refuse("Invalid PAN No!", "itaxno"), r;
    if (!pan.isEmpty() && db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE PANNO = ?").arg(t("BLOCKED_PAN")), {pan}))
        return refuse("This Pan No is Blocked", "itaxno"), r;
    if (pan.contains(QLatin1Char(' '))) return refuse("Blank Space not Allowed in PAN No!", "itaxno"), r;
    if (switchOn(m, "DPDETAIL", true)) {
        if (v("dpcode").isEmpty()) return refuse("DP ID is Missing!", "dpcode"), r;
        if (v("dpaccountno").isEmpty()) return refuse("Client ID is Missing!", "dpaccountno"), r;
    }
    if (!v("dpaccountno").isEmpty() && v("dpaccountno").size() < 8) return refuse("Client ID must be 8 Chars Long!", "dpaccountno"), r;
    const QString mobile = v("mobileno").trimmed();
    // The length is taken after trimming, and rowColumns stores the trimmed number too, so "
    // 9876543210 " passes and is saved without its blanks. A field of blanks alone is refused,
    // because it is not empty but trims to length 0.
    if (!v("mobileno").isEmpty() && mobile.size() != 10) return refuse("Mobile No must be 10 Chars Long!", "mobileno"), r;
    if (switchOn(m, "PHNOS", true) && v("phnos").isEmpty()) return refuse("Phone No is Mandatory!", "phnos"), r;
    // Catches a blank inside a number that has the right length: "98765 4321" is 10 characters
    // long and gets past the length check.
    if (mobile.contains(QLatin1Char(' '))) return refuse("Blank Space not Allowed in Mobile No!", "mobileno"), r;
    if (switchOn(m, "DOB", false) && v("DOB").isEmpty()) return refuse("Date of Birth is Mandatory!", "DOB"), r;
    if (switchOn(m, "OPENDATE", true) && v("IntroDate").isEmpty()) return refuse("Account Open Date is Mandatory!", "IntroDate"), r;
    // The next three refuse but let the later checks speak too.
    if (ticked(f, "Check3") && v("BrokerName").isEmpty())
        refuse("Broker Name is Mandatory is Client is working with other Broker Also!", "BrokerName", -1, QStringLiteral("Message"));
    if (isNew && common::PartyExists(v("FODAILYMARGINCODE")))
        refuse("This Code Already exists in Client Master!", "FODAILYMARGINCODE", 3);
    if (isNew && common::PartyExists(v("marginaccount"))) return refuse("This Code Already exists in Client Master!", "marginaccount", 2), r;
    // The link is filled only when a new client is to be copied, so the margin codes must be
    // unused in both databases before anything is written in either.
    if (isNew && !foLink.isEmpty()) {
        if (common::PartyExistsAtLink(v("FODAILYMARGINCODE"), foLink))
            return refuse("This Code Already exists in FO Client Master!", "FODAILYMARGINCODE", 3), r;
        if (common::PartyExistsAtLink(v("marginaccount"), foLink))
            return refuse("This Code Already exists in FO Client Master!", "marginaccount", 2), r;
    }
    if (!v("dpcode").isEmpty() && !v("dpaccountno").isEmpty()) {
        const QVariant holder =
            db::scalar(con(),
                       QStringLiteral("SELECT CLIENTCD FROM %1 WHERE DPCODE = ? AND DPACNO = ? AND CLIENTCD <> ? ORDER BY CLIENTCD LIMIT 1")
                           .arg(t("SUBCLIENT")),
                       {v("dpcode"), v("dpaccountno"), code});
        // The question is asked only when another client holds the same pair. Yes merely lets the
        // checks go on: the other client's SUBCLIENT row is not changed by the save.
        if (holder.isValid() &&
            !overwrite(QStringLiteral("Given DP Code & Client ID already Exists for Client: %1. Do You want to OverWrite?").arg(holder.toString()))) {
            r.ok = false;
            // The operator has already answered the question, so the notice carries no title or
            // text, just the control to return to.
            r.notices << Notice{{}, {}, QStringLiteral("dpcode"), -1};
            return r;
        }
    }
    // Comparing the two tests with != is true when exactly one is empty. Both empty passes here,
    // and is refused earlier where DPDETAIL asks for them.
    if (v("dpcode").isEmpty() != v("dpaccountno").isEmpty()) return refuse("Both DPID & Client ID are Mandatory", ""), r;
    if (isNew) {
        const QString branch = v("branchIND");
        const QVariantMap b =
            firstRow(QStringLiteral("SELECT BRACOPENCHARGEYN, BRACOPENCHARGECODE FROM %1 WHERE CODE = ? LIMIT 1").arg(t("BRANCHMST")), {branch});
        if (b.isEmpty()) return refuse(QStringLiteral("Branch %1 does not exist.").arg(branch), "branchIND"), r;
        const QString control = textOf(db::scalar(con(), QStringLiteral("SELECT ACOPENCHARGECODE FROM %1 LIMIT 1").arg(t("PARAMETERS"))));
        // A branch that charges for opening accounts needs a control account from either place.
        // With BRACOPENCHARGEYN "Y", a code in PARAMETERS or in the branch row is enough; the
        // refusal comes only when both are empty.
        if (textOf(b.value(QStringLiteral("BRACOPENCHARGEYN"))) == QLatin1String("Y") && control.isEmpty() &&
            textOf(b.value(QStringLiteral("BRACOPENCHARGECODE"))).isEmpty())
            return refuse("A/c Opening Chrg Control A/c is Missing!", ""), r;
    }
    const QString shortName = v("Shortnm");
    // Unlike the PAN check, this one looks at clients of every status, so the short name of a
    // disabled client stays taken.
    if (!shortName.isEmpty()) {
        const QVariant other =
            db::scalar(con(), QStringLiteral("SELECT PAR_CODE FROM %1 WHERE SHORTNM = ? AND PAR_CODE <> ? ORDER BY PAR_CODE LIMIT 1").arg(t("PARTYMST")),
                       {shortName, code});
        if (other.isValid())
            return refuse(QStringLiteral("Short Name: %1 already exist in Code '%2'").arg(shortName, other.toString()), "Shortnm"), r;
    }
    // r.ok can be false here: the broker name and daily margin code checks add their notice
    // without returning.
    return r;
}

// Writes one PARTYMST_LOG row from the form, with the given status word. It uses the session's
// connection without a transaction of its own, so the entry stands or falls with the save or
// delete that calls it.
void CreateLog(const ClientInput& in, const QString& status) {
    const Form& f = in.form;
    // Always built as for an existing client, whatever the status word, so a new client's log row
    // is made with isNew false.
    const QVariantMap rec = recordOf(f, in.shown, false, ses().LoginUserId).columns;
    static const char* const fromRecord[] = {
        "PAR_NAME",  "FIRSTNAME", "MIDDLENAME",    "LASTNAME",      "PAR_ADD1",    "PAR_ADD11",  "PAR_ADD2",     "PAR_ADD21",
        "PAR_ADD3",  "PAR_ADD31", "PAR_ADD4",      "PAR_ADD41",     "SHORTNM",     "ITAXNO",     "GROUPCLIENT",  "DPACCOUNTNO",
        "DPCODE",    "INTRODATE", "PHNOS",         "PINCODE",       "CITY",        "STATE",      "STATECODE",    "COUNTRY",
        "FOSTAX",    "STAX_FONSETAX", "RSTAX_FOSTAMP", "BRANCHIND", "FONSETAX",    "TURNTAXPER", "TURNTAXPERFO", "SUBBRANCHIND",
        "CAPBROKUPTODEC", "EXPFLAG", "EXPFLAGMCX",  "EXPFLAGBSE",   "PAYOUTONDEBIT"};
    QStringList names{QStringLiteral("PAR_CODE")};
    QVariantList values{f.value(QStringLiteral("clntcode"))};
    // Keeps names and values in step. Every column bound with a mark has to go through here or the
    // statement's values shift.
    const auto add = [&](const QString& name, const QVariant& value) {
        names << name;
        values << value;
    };
    // A listed column that the record does not hold is logged as null, because value() on a
    // missing key gives an empty variant.
    for (const char* c : fromRecord) add(QLatin1String(c), rec.value(QLatin1String(c)));
    add(QStringLiteral("MOBILENOS"), textOrNull(f.value(QStringLiteral("mobileno")).trimmed()));
    add(QStringLiteral("BROKUPTODEC"), textOrNull(f.value(QStringLiteral("BROKUPTODEC")).trimmed()));
    add(QStringLiteral("FOBROKFLAG"), fixValue(f, QStringLiteral("FOBROKFLAG"), QStringLiteral("FOBROKFLAG")));
    add(QStringLiteral("OP_BAL"), signedBalance(f));
    add(QStringLiteral("STATUS"), status);
    add(QStringLiteral("LOGIN_USERID"), ses().LoginUserId);
    add(QStringLiteral("MACHINEIP"), textOrNull(ses().MachineIp));
    // The station switches of N and B; a later row of a station overwrites an earlier one.
    QHash<QString, QVariant> switches;
    for (const StationRow& s : in.stations) {
        if (s.exchange.isEmpty()) continue;
        const QString suffix = s.code == QLatin1String("N") ? QStringLiteral("_NSE") : s.code == QLatin1String("B") ? QStringLiteral("_BSE") : QString();
        if (suffix.isEmpty()) continue;
        switches.insert(QStringLiteral("BROKERAGE") + suffix, textOrNull(s.brokerage));
        switches.insert(QStringLiteral("STAX") + suffix, textOrNull(s.stax));
        switches.insert(QStringLiteral("NSETAX") + suffix, textOrNull(s.trxnTax));
    }
    for (auto it = switches.cbegin(); it != switches.cend(); ++it) add(it.key(), it.value());
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    // Date and time come from the database server, so entries made on different workstations share
    // one clock.
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (%2, CHNGDATE, CHNGTIME) VALUES (%3, current_date, to_char(localtimestamp, 'HH24:MI:SS'))")
                    .arg(t("PARTYMST_LOG"), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
}

// Returns with saved false and no notices for an empty code, and with notices when validInput
// refuses. Missing rights, a stale row and database failures are thrown as refusals. Trouble with
// the linked copy is neither: it is put into copyFailure while saved stays true.
SaveOutcome saveClient(const ClientInput& in, const std::function<bool(const QString&)>& overwrite) {
    SaveOutcome out;
    const Form& f = in.form;
    const QString code = f.value(QStringLiteral("clntcode"));
    if (code.isEmpty()) return out;
    const bool isNew = ticked(f, "Check4");
    if (isNew ? !in.rights.mayAdd() : !in.rights.mayChange())
        throw common::Refusal(kValidate, isNew ? QStringLiteral("You are Not Allowed to Open New Clients")
                                               : QStringLiteral("You are Not Allowed to Change Client Details"));
    // Done before any connection work, as it needs nothing but the form and the values shown.
    refuseLockedChanges(in);
    // An existing client never gets a link, so changes to it are not carried into the F&O database
    // from here.
    const QString link = isNew ? foLinkName() : QString();
    Steps step;
    try {
        // Schema changes stand on their own, before the save's transaction.
        if (!link.isEmpty()) syncFoColumns(link);
        db::Transaction tx(con());
        step.at(0);
        // The lock has to come before the comparison and the checks. Otherwise another workstation
        // could change the row between being compared and being written.
        const QVariantMap stored = lockedRow(in.table, code);
        // The two rows must be both absent or both present and equal. This also stops adding a
        // code that someone else has added meanwhile, and changing a client that has since been
        // deleted.
        if (in.shownRow.isEmpty() != stored.isEmpty() || (!stored.isEmpty() && !sameRow(in.shownRow, stored)))
            throw common::Refusal(kValidate, QStringLiteral("Client %1 was changed on another workstation since it was shown. "
                                                            "Show it again, then save.")
                                                 .arg(code));
        Validation v = validInput(in, overwrite, link);
        if (!v.ok) {
            // Leaves before tx.commit(), and before the first write to the client's tables.
            out.notices = v.notices;
            return out;
        }
        // SAVEDATA
        step.at(1);
        // Insert or update follows from the locked row, not from the Check4 box.
        out.added = stored.isEmpty();
        if (out.added)
            db::execute(con(),
                        QStringLiteral("INSERT INTO %1 (PARTYCODE, PARTYNAME, SLNO) SELECT ?, ?, ? WHERE NOT EXISTS "
                                       "(SELECT 1 FROM %1 WHERE PARTYCODE = ?)")
                            .arg(t("PARTYCOUNT")),
                        {code, textOrNull(f.value(QStringLiteral("CLNTNAME"))), common::NextPartyCountNo(con()), code});
        const QVariantMap columns = rowColumns(in, isNew);
        // The numbers are labels for the failure report, not a count, which is why 119 and 120
        // come before 2. Each one names the work that follows it.
        step.at(119);
        BankUpd(con(), t("BANKDETAILS"), code, f, true);
        step.at(120);
        SaveChrg(code, in.stations);
        step.at(2);
        writeRow(ses().table(in.table), code, columns, out.added);
        step.at(121);
        // With a link, the daily margin account is opened in the F&O database alone, by
        // MultiDBEntry. The other two kinds are opened here in either case and again over there.
        if (link.isEmpty()) OpenFOMarginCode(con(), t("PARTYMST"), 1, f);
        step.at(123);
        OpenFOMarginCode(con(), t("PARTYMST"), 2, f);
        step.at(200);
        OpenFOMarginCode(con(), t("PARTYMST"), 3, f);
        step.at(201);
        FIXES(code, f);
        step.at(202);
        // Inside the transaction, so a client is not changed without its log entry and no entry is
        // left for a save that failed.
        CreateLog(in, out.added ? QStringLiteral("ADD") : QStringLiteral("CHANGE"));
        step.at(203);
        // Deleting before inserting leaves one status row per client, the latest. The full history
        // is in PARTYMST_LOG.
        db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE REMARK = 'PARTYMST' AND CODE = ?").arg(t("PARTYMST_STATUS")), {code});
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (CHNGDATE, CHNGTIME, USERID, MACHINEIP, REMARK, CODE, STATUS, EXCHANGE, APP) "
                                   "VALUES (current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?, ?, 'PARTYMST', ?, ?, 'NSE', ?)")
                        .arg(t("PARTYMST_STATUS")),
                    {ses().LoginUserId.toUpper(), textOrNull(ses().MachineIp), code,
                     out.added ? QStringLiteral("ADD") : QStringLiteral("CHANGE"),
                     capitalMarketEdition() ? QStringLiteral("CAPVELMORA") : QStringLiteral("VELMORA")});
        step.at(204);
        if (ticked(f, "addsubclnt")) SubClientUpd(code, f);
        step.at(205);
        // Passes the opening date as the record holds it, so the list and the client row get the
        // same value.
        Odin(code, f, columns.value(QStringLiteral("INTRODATE")), isNew);
        step.at(206);
        // Opening charges are posted for a new client of PARTYMST and not for one of another
        // table. The branch was already found by validInput, and a failure here still undoes the
        // whole save.
        if (in.table == QLatin1String("PARTYMST") && isNew)
            common::PostAccountOpeningCharges(code, f.value(QStringLiteral("branchIND")), f.value(QStringLiteral("IntroDate")));
        step.at(124);
        out.openCapitalBrokerage = out.added && capitalBrokerageOpens();
        tx.commit();
    } catch (const common::Refusal&) {
        // A refusal keeps its own title and text. Without this clause, one that is also a
        // std::exception would be wrapped below as a technical failure.
        throw;
    } catch (const std::exception& e) {
        // The title carries the last step reached: when CreateLog fails, for example, it ends in
        // 202.
        throw common::Refusal(QStringLiteral("Line No : ") + step.last, QString::fromUtf8(e.what()), ui::Icon::Critical);
    }
    // Set only once the commit has gone through, so saved is never true for a client that was
    // rolled back.
    out.saved = true;
    out.openBrokerage = out.added && !in.rights.brokerageLocked;
    // A registry the upgrade left empty gives no link: the copy asked for is not made, and the
    // operator is told why.
    if (isNew && link.isEmpty() && foCopyAsked()) {
        const QString gap = common::unsharedRegistryNotice();
        if (!gap.isEmpty()) out.copyFailure = gap;
    }
    // The copy comes after the local commit: a failure there leaves the local client saved.
    if (!link.isEmpty()) {
        try {
            // MultiDBEntry returns true only when it made the copy, so its false is reported as
            // the client being there already.
            out.foHadClient = !MultiDBEntry(link, in);
        } catch (const std::exception& e) {
            // Reported rather than thrown, because the caller would otherwise take the committed
            // client for unsaved.
            out.copyFailure = QString::fromUtf8(e.what());
        }
    }
    return out;
}

// Returns false when the code is empty or the operator declines, throws when the delete is
// refused, and returns true only after the commit. The confirmation comes after every check, so
// nobody is asked about a client that cannot be deleted.
bool deleteClient(const QString& code, const ClientInput& in, const std::function<bool()>& confirm) {
    if (code.isEmpty()) return false;
    if (!in.rights.mayDelete()) throw common::Refusal(kValidate, QStringLiteral("You are Not Allowed to Delete Clients"));
    db::Transaction tx(con());
    const QVariantMap stored = lockedRow(in.table, code);
    if (stored.isEmpty())
        throw common::Refusal(kValidate, QStringLiteral("Client %1 does not exist. Nothing was deleted.").arg(code));
    // A table that does not exist counts as having no entries; the existence test must stay first
    // or the query would fail. The condition must hold exactly one mark, for the code.
    const auto any = [&](const char* table, const char* where) {
        return db::tableExists(con(), ses().user, QLatin1String(table)) &&
               db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t(table), QLatin1String(where)), {code});
    };
    const auto refuse = [](const char* text) { throw common::Refusal(kValidate, QLatin1String(text), ui::Icon::Warning); };
    // The tables of both markets are looked at, since a trade in any of them would be left without
    // its client.
    if (any("TRNMAST", "TRN_CLIENTCD = ?") || any("SLBTRNMAST", "CLIENTCODE = ?") || any("SLBCTRNMAST", "CLIENTCODE = ?") ||
        any("FOTRNMAST", "CLIENTCODE = ?"))
        refuse("Transaction Exist Against The Client code, So It Can't Be Deleted");
    // A ledger row without a narration is no opening balance either.
    if (any("PARTYTRN", "PARTY_CD = ? AND NARR IS DISTINCT FROM 'Op.Balance'") || any("FOBILL", "CLIENTID = ?"))
        refuse("Financial Exist Against The Client code, So It Can't Be Deleted");
    if (any("DEMATLGR", "CLIENTCD = ?")) refuse("Demat Entries Exist Against The Client code, So It Can't Be Deleted");
    // Leaves before anything has been written, and without a commit.
    if (!confirm()) return false;
    const QString user = ses().LoginUserId.toUpper();
    // The removed slabs are kept in their logs.
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (SLB_STN, SLB_CLIENTCD, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK, DATEFR, DATETO, STATUS, "
                               "CHNGDATE, CHNGTIME, USERID, MACHINEIP) SELECT SLB_STN, SLB_CLIENTCD, SLB_BROKTYPE, SLB_FIXEDBRK, "
                               "SLB_MINBROK, DATEFR, DATETO, 'DELETE', current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?, ? "
                               "FROM %2 WHERE SLB_CLIENTCD = ?")
                    .arg(t("SLABMAST_LOG"), t("SLABMAST")),
                {ses().LoginUserId, textOrNull(ses().MachineIp), code});
    // Both copies must run before the deletes below, because they read the rows from the slab
    // tables themselves. A null BROKTYPE is logged as 'Value'.
    db::execute(con(),
                QStringLiteral("INSERT INTO %1 (SLBFROM, SLBTO, SLB_CLIENTCD, SLB_CONTRACT, SLB_BROKTYPE, FIXEDBROK, FIXMIN, FUTMIN, "
                               "LOTMIN, OPTIONEXPIRY, FIXEDBROKSALE, SLB_SYMBOL, SLB_SIDEFLAG, BROKTYPE, EXCHANGE, STATUS, "
                               "LOGIN_USERID, CHNGDATE, CHNGTIME, MACHINEIP) SELECT SLBFROM, SLBTO, SLB_CLIENTCD, SLB_CONTRACT, "
                               "SLB_BROKTYPE, FIXEDBROK, FIXMIN, FUTMIN, LOTMIN, OPTIONEXPIRY, FIXEDBROKSALE, SLB_SYMBOL, "
                               "SLB_SIDEFLAG, coalesce(BROKTYPE, 'Value'), EXCHANGE, 'DELETE', ?, current_date, "
                               "to_char(localtimestamp, 'HH24:MI:SS'), ? FROM %2 WHERE SLB_CLIENTCD = ?")
                    .arg(t("FOBROKSLAB_LOG"), t("FOBROKSLAB")),
                {user, textOrNull(ses().MachineIp), code});
    // Every condition takes the code as its single value. From PARTYTRN just the opening balance
    // is removed, and the check above has already refused clients with any other ledger row.
    const struct {
        QString table;
        const char* where;
    } deletes[] = {{ses().table(in.table), "PAR_CODE = ?"},
                   {t("PARTYMST_FIXES"), "PAR_CODE = ?"},
                   {t("PARTYTRN"), "PARTY_CD = ? AND NARR = 'Op.Balance'"},
                   {t("SLABMAST"), "SLB_CLIENTCD = ?"},
                   {t("FOBROKSLAB"), "SLB_CLIENTCD = ?"},
                   {t("CLIENT_LIST"), "CODE = ?"},
                   {t("SUBCLIENT"), "CLIENTCD = ?"},
                   {t("SUBCLIENTFO"), "CLIENTCD = ?"},
                   {t("PARTYMST_STATUS"), "CODE = ?"}};
    // Table names and conditions are fixed texts put into the statement; the code is always bound
    // as a value.
    for (const auto& d : deletes)
        db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.table, QLatin1String(d.where)), {code});
    // Works on a copy because the input is const. The code deleted is the parameter, so it is put
    // into the form for the log row to name that client whatever the window holds.
    ClientInput logged = in;
    logged.form.insert(QStringLiteral("clntcode"), code);
    CreateLog(logged, QStringLiteral("DELETED"));
    tx.commit();
    return true;
}

// Hands over the local client table's column names, without types, and a test that tells whether
// the linked table has a column already. saveClient calls this before it opens its transaction, so
// a failure here stops the save with nothing written.
void syncFoColumns(const QString& link) {
    const QSqlDatabase fo = common::LinkConnection(link);
    const QHash<QString, QString> there = clientColumnTypes(fo);
    QList<ColumnType> columns;
    for (const QString& c : clientColumnTypes(con()).keys()) columns << ColumnType{c, QString()};
    syncClientColumns(fo, columns, [&there](const QString& c) { return there.contains(c); });
}

// Copies the saved client over the link and returns true only for CopyOutcome::Copied. Exceptions
// are left to the caller, which turns them into copyFailure.
bool MultiDBEntry(const QString& link, const ClientInput& in) {
    const QSqlDatabase fo = common::LinkConnection(link);
    const Form& f = in.form;
    const QString code = f.value(QStringLiteral("clntcode"));
    // The values come from the stored row and not from the form, so the copy carries what was
    // really saved. This is one reason to call it after the commit.
    const QVariantMap row = sourceClientRow(code);
    if (row.isEmpty()) return false;
    ClientCopy copy;
    copy.code = code;
    for (const char* c : kCopiedColumns) {
        // A listed column that the local table lacks is left out, so columns and values stay
        // paired and no invented null is sent.
        if (!row.contains(QLatin1String(c))) continue;
        copy.columns << QLatin1String(c);
        copy.values << row.value(QLatin1String(c));
    }
    // Receives the connection to write on and uses it for the bank row and all three margin
    // accounts, kind 1 among them, which the local save skipped. The lambda holds code and form by
    // reference, so it must not be kept beyond this call.
    copy.alsoWrite = [&](const QSqlDatabase& target) {
        BankUpd(target, t("BANKDETAILS"), code, f, false);
        for (int kind = 1; kind <= 3; ++kind) OpenFOMarginCode(target, t("PARTYMST"), kind, f);
    };
    return copyClient(fo, copy) == CopyOutcome::Copied;
}

}  // namespace clients
