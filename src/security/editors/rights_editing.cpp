/*
 * Reads the rights strings of two tables, picked by RightsScheme, and overwrites them in place.
 * Each writer takes the same path: administrator check, transaction, UPDATE, refusal when no row
 * matched, reset of the administrator's own rows, commit. The order counts: the reset undoes part
 * of the write and so must follow it, and a refusal is thrown before the commit is reached. The
 * readers make no administrator check and open no transaction.
 */
#include "security/editors/rights_editing.h"

#include "common/session.h"
#include "platform/db/db.h"
#include "security/users/user_rules.h"

namespace security {

using kit::Refusal;

namespace {

common::Session& ses() { return common::session(); }
const QSqlDatabase& con() { return ses().Con1; }

const QString kValidate = QStringLiteral("Validate");

// The administrator's rows of the editor's own item and of the menu that holds it get their
// "Full Lock" flag back to "0", whatever a save, copy or all-users action wrote there.
void keepAdministratorIn(RightsScheme scheme) {
    // "Full Lock" is the first of five characters but the last of three, so both the test and the
    // new value depend on the scheme: five flags "11000" become "01000", three flags "011" become
    // "010".
    const bool five = scheme == RightsScheme::FiveFlags;
    const QString locked = five ? QStringLiteral("left(SECTYPE, 1) = '1'") : QStringLiteral("right(SECTYPE, 1) = '1'");
    const QString unlocked = five ? QStringLiteral("'0' || substr(SECTYPE, 2)")
                                  : QStringLiteral("left(SECTYPE, length(SECTYPE) - 1) || '0'");
    // Runs on the caller's connection before its commit, so other sessions never see the state
    // between the write and this reset. The administrator is found by RECORDID1, not by a fixed
    // user id. A null SECTYPE fails the test and stays null.
    db::execute(con(), QStringLiteral("UPDATE %1 SET SECTYPE = %2 WHERE MNUNAME IN ('&Security', '&Utilities') AND %3 "
                                      "AND upper(USERID) IN (SELECT upper(USERID) FROM %4 WHERE RECORDID1 = '00')")
                           .arg(rightsTable(scheme), unlocked, locked, ses().table(QStringLiteral("USERFILE"))));
}

// The UPDATE counts the rows it matched, even those that already held the same value. So 0 means
// that no row fitted the user and menu, not that the flags were unchanged.
void refuseWhenNothingChanged(int rows) {
    if (rows == 0) throw Refusal(kValidate, kNoRightsRow);
}

// Takes its text by value because remove edits in place. A doubled "&" goes too: "A&&B" gives "AB"
// here but "A&B" in shownCaption.
QString withoutAmpersands(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

QString rightsTable(RightsScheme scheme) {
    return ses().table(scheme == RightsScheme::FiveFlags ? QStringLiteral("FOMNUFILENEW") : QStringLiteral("FOMNUFILE"));
}

int CopyRights(RightsScheme scheme, const QString& fromUser, const QString& toUser) {
    requireAdministrator();
    if (fromUser.trimmed().isEmpty() || toUser.trimmed().isEmpty())
        throw Refusal(kValidate, QStringLiteral("Both userid's are Mandatory!"));
    // The names are compared without "&", so the row is skipped whether it is stored as
    // "&Security" or "Security", and the target user keeps the own flags there. The three-flag
    // copy carries that row along and leaves the administrator's case to keepAdministratorIn.
    const QString skipSecurity = scheme == RightsScheme::FiveFlags
                                     ? QStringLiteral(" AND replace(MNUNAME, '&', '') <> 'Security'")
                                     : QString();
    db::Transaction t(con());
    // DISTINCT ON leaves one source row per menu name, so a target row never has two candidates.
    // Target rows whose name the source user lacks keep their flags, and source rows without a
    // partner are not inserted. Menu names must match exactly, "&" included; user ids match in
    // either case.
    const int rows = db::execute(
        con(),
        QStringLiteral("UPDATE %1 t SET SECTYPE = s.SECTYPE FROM "
                       "(SELECT DISTINCT ON (MNUNAME) MNUNAME, SECTYPE FROM %1 WHERE upper(USERID) = upper(?)%2) s "
                       "WHERE upper(t.USERID) = upper(?) AND t.MNUNAME = s.MNUNAME")
            .arg(rightsTable(scheme), skipSecurity),
        {fromUser.trimmed(), toUser.trimmed()});
    refuseWhenNothingChanged(rows);
    keepAdministratorIn(scheme);
    t.commit();
    return rows;
}

QStringList RightsUsers3() {
    QStringList users;
    db::Query q(con(), QStringLiteral("SELECT DISTINCT USERID FROM %1 WHERE USERID IS NOT NULL ORDER BY USERID")
                           .arg(rightsTable(RightsScheme::ThreeFlags)));
    while (q.next()) users << q.text(0);
    return users;
}

// The table repeats each menu for every user, so both queries fold the repeats together. Items are
// tied to a branch only by the first letter of their id: "A01" goes under "A". A letter stored
// with two names therefore gives two branches with the same items.
std::vector<MenuBranch> MenuTree3() {
    const QString table = rightsTable(RightsScheme::ThreeFlags);
    std::vector<MenuBranch> tree;
    db::Query q(con(), QStringLiteral("SELECT DISTINCT MNUID, MNUNAME FROM %1 WHERE length(MNUID) = 1 ORDER BY MNUID, MNUNAME")
                           .arg(table));
    while (q.next()) tree.push_back({q.text(0), q.text(1), {}});
    for (MenuBranch& b : tree) {
        // Grouping by name shows an item once even when it is stored under several ids; its
        // smallest id then decides its place.
        db::Query items(con(),
                        QStringLiteral("SELECT MNUNAME FROM %1 WHERE length(MNUID) = 3 AND left(MNUID, 1) = ? "
                                       "GROUP BY MNUNAME ORDER BY min(MNUID), MNUNAME")
                            .arg(table),
                        {b.id});
        while (items.next()) b.items << items.text(0);
    }
    return tree;
}

// The ++i in the condition steps over the "&" and lets the next character be added unread: "&File"
// gives "File", "R&&D" gives "R&D". For an "&" at the very end, ++i reaches the size and the loop
// stops before reading beyond the text.
QString shownCaption(const QString& stored) {
    QString shown;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // "&" gives the next character as it is: the access key, or the "&" of "&&".
        if (stored.at(i) == QLatin1Char('&') && ++i == stored.size()) break;
        shown += stored.at(i);
    }
    return shown;
}

// menuName must be the stored name, as MenuTree3 returns it; a caption from shownCaption finds no
// row when the stored name holds an "&".
std::optional<QString> ReadRights3(const QString& user, const QString& menuName) {
    db::Query q(con(),
                QStringLiteral("SELECT SECTYPE FROM %1 WHERE MNUNAME = ? AND upper(USERID) = upper(?) LIMIT 1")
                    .arg(rightsTable(RightsScheme::ThreeFlags)),
                {menuName, user.trimmed()});
    if (!q.next() || q.isNull(0)) return std::nullopt;
    return q.text(0);
}

void WriteRights3(const QString& user, const QString& menuName, bool editDel, bool viewPrint, bool fullLock) {
    requireAdministrator();
    if (user.trimmed().isEmpty()) throw Refusal(QString(), QStringLiteral("Select User"));
    // The order is fixed by the readers of the string, and keepAdministratorIn expects "Full Lock"
    // last: editDel and viewPrint without the lock give "110". The flags are written as passed, so
    // a lock does not clear the other two here.
    const QString flags = QString(editDel ? QLatin1Char('1') : QLatin1Char('0')) +
                          (viewPrint ? QLatin1Char('1') : QLatin1Char('0')) + (fullLock ? QLatin1Char('1') : QLatin1Char('0'));
    db::Transaction t(con());
    refuseWhenNothingChanged(
        db::execute(con(),
                    QStringLiteral("UPDATE %1 SET SECTYPE = ? WHERE MNUNAME = ? AND upper(USERID) = upper(?)")
                        .arg(rightsTable(RightsScheme::ThreeFlags)),
                    {flags, menuName, user.trimmed()}));
    keepAdministratorIn(RightsScheme::ThreeFlags);
    t.commit();
}

QStringList MainMenus5() {
    QStringList menus;
    db::Query q(con(), QStringLiteral("SELECT DISTINCT MNUID, MNUNAME FROM %1 WHERE MNUTYPE = '1' ORDER BY MNUID, MNUNAME")
                           .arg(rightsTable(RightsScheme::FiveFlags)));
    while (q.next()) menus << q.text(0) + QLatin1Char('-') + withoutAmpersands(q.text(1));
    return menus;
}

std::vector<RightsRow> LoadRights5(const QString& user, const QString& mainMenuId) {
    std::vector<RightsRow> rows;
    // Every id starts with the empty text, so without this return an empty menu id would load the
    // rows of all main menus.
    if (mainMenuId.isEmpty()) return rows;
    // Descending MNUTYPE puts the main menu ("1") above its items ("0"); the id length then puts
    // shorter ids before longer ones.
    db::Query q(con(),
                QStringLiteral("SELECT MNUID, MNUNAME, SECTYPE, MNUTYPE FROM %1 "
                               "WHERE upper(USERID) = upper(?) AND starts_with(MNUID, ?) "
                               "ORDER BY MNUTYPE DESC, length(MNUID), MNUID")
                    .arg(rightsTable(RightsScheme::FiveFlags)),
                {user.trimmed(), mainMenuId});
    while (q.next()) {
        QString flags;
        // Brings the stored text to exactly five characters of "0" and "1": "11" is loaded as
        // "11000". A later save writes this form back.
        for (int i = 0; i < 5; ++i) flags += flagAt(q.text(2), i) ? QLatin1Char('1') : QLatin1Char('0');
        rows.push_back({q.text(0), withoutAmpersands(q.text(1)), flags, q.text(3)});
    }
    return rows;
}

void SaveRights5(const QString& user, const std::vector<RightsRow>& rows) {
    requireAdministrator();
    db::Transaction t(con());
    int changed = 0;
    // With an empty user or no usable row nothing is updated, changed stays 0 and the save ends in
    // the refusal below. A single row that matches nothing does not stop the save as long as
    // another one matched.
    if (!user.trimmed().isEmpty())
        for (const RightsRow& r : rows) {
            if (r.menuId.isEmpty()) continue;
            // The type is part of the key, so a main menu and an item with the same id stay apart.
            // The coalesce lets a null type match an empty one, which plain "=" would not.
            changed += db::execute(con(),
                                   QStringLiteral("UPDATE %1 SET SECTYPE = ? WHERE MNUID = ? AND coalesce(MNUTYPE, '') = "
                                                  "coalesce(?, '') AND upper(USERID) = upper(?)")
                                       .arg(rightsTable(RightsScheme::FiveFlags)),
                                   {r.flags, r.menuId, r.menuType, user.trimmed()});
        }
    refuseWhenNothingChanged(changed);
    keepAdministratorIn(RightsScheme::FiveFlags);
    t.commit();
}

// Only the first character is replaced and the other flags stay: "01100" becomes "11100". A null
// string becomes "1", whose missing positions flagAt reads as not ticked.
void LockForAllUsers(const QString& menuId, const QString& menuType) {
    requireAdministrator();
    db::Transaction t(con());
    refuseWhenNothingChanged(db::execute(
        con(),
        QStringLiteral("UPDATE %1 SET SECTYPE = '1' || substr(coalesce(SECTYPE, ''), 2) "
                       "WHERE MNUID = ? AND coalesce(MNUTYPE, '') = coalesce(?, '')")
            .arg(rightsTable(RightsScheme::FiveFlags)),
        {menuId, menuType}));
    keepAdministratorIn(RightsScheme::FiveFlags);
    t.commit();
}

// The flags are stored as passed, without a check of their length, so the caller supplies all five
// characters.
void SaveForAllUsers(const QString& menuId, const QString& menuType, const QString& flags) {
    requireAdministrator();
    db::Transaction t(con());
    refuseWhenNothingChanged(db::execute(
        con(),
        QStringLiteral("UPDATE %1 SET SECTYPE = ? WHERE MNUID = ? AND coalesce(MNUTYPE, '') = coalesce(?, '')")
            .arg(rightsTable(RightsScheme::FiveFlags)),
        {flags, menuId, menuType}));
    keepAdministratorIn(RightsScheme::FiveFlags);
    t.commit();
}

QString flagsText(const std::vector<bool>& ticks) {
    QString s;
    for (bool b : ticks) s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// The range is tested before the character is read, so a position beyond a short string is simply
// not ticked.
bool flagAt(const QString& flags, int position) {
    return position >= 0 && position < flags.size() && flags[position] == QLatin1Char('1');
}

}  // namespace security
