#include "security/rights/menu_rights.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QWidgetAction>

#include "common/session.h"
#include "platform/db/db.h"

namespace security {

namespace {

// The letter belongs to the caption, not to the position: menus of other editions keep theirs.
const QHash<QString, QString>& topMenuLetters() {
    static const QHash<QString, QString> letters = {
        {QStringLiteral("&Masters"), QStringLiteral("A")},  {QStringLiteral("&Process"), QStringLiteral("B")},
        {QStringLiteral("Financial"), QStringLiteral("C")}, {QStringLiteral("&Bills"), QStringLiteral("D")},
        {QStringLiteral("Delivery"), QStringLiteral("E")},  {QStringLiteral("M&IS"), QStringLiteral("F")},
        {QStringLiteral("&Voucher"), QStringLiteral("G")},  {QStringLiteral("&Margins"), QStringLiteral("H")},
        {QStringLiteral("&Reports"), QStringLiteral("I")},  {QStringLiteral("&Utilities"), QStringLiteral("J")},
        {QStringLiteral("E&xit"), QStringLiteral("K")},     {QStringLiteral("&About"), QStringLiteral("L")},
    };
    return letters;
}

QMenuBar* menuBarOf(QWidget* window) {
    if (auto* mw = qobject_cast<QMainWindow*>(window)) return mw->menuBar();
    return window->findChild<QMenuBar*>();
}

void collect(QAction* a, std::vector<QAction*>& out) {
    // A separator has no caption to key a row on.
    if (a->isSeparator()) return;
    out.push_back(a);
    if (QMenu* m = a->menu())
        for (QAction* sub : m->actions()) collect(sub, out);
}

struct Scheme {
    QString table;
    bool fiveFlags;
};

Scheme schemeInForce(bool fiveFlags) {
    return {common::session().table(fiveFlags ? QStringLiteral("FOMNUFILENEW") : QStringLiteral("FOMNUFILE")),
            fiveFlags};
}

bool newSchemeInForce() { return common::session().FoNewSecurity != QLatin1String("N"); }

// The walk itself: one look-up of the user's captions, then one insert per missing caption.
void buildMenuFile(QWidget* window, const Scheme& s) {
    const common::Session& ses = common::session();
    const bool admin = ses.LoginRecordId == QLatin1String("00");
    // The three-flag scheme keeps the user id as USERFILE holds it; the five-flag one upper-cases it.
    const QString user = s.fiveFlags ? ses.LoginUserId.toUpper() : ses.LoginUserId;
    // Rows are keyed on the upper-cased user id, so the look-up ignores case in both schemes.
    const QString lookUp = QStringLiteral("SELECT MNUNAME FROM %1 WHERE upper(USERID) = upper(?)").arg(s.table);
    QSet<QString> have;
    db::Query q(ses.Con1, lookUp, {user});
    while (q.next()) have.insert(q.text(0));

    for (const MenuEntry& e : walkMenus(window)) {
        if (have.contains(e.caption)) continue;
        if (s.fiveFlags) {
            const bool alwaysOpen = e.caption == QLatin1String("E&xit") || e.caption == QLatin1String("&About");
            const QString rights = (admin || alwaysOpen) ? QStringLiteral("01111") : QStringLiteral("10000");
            db::execute(ses.Con1,
                        QStringLiteral("INSERT INTO %1 (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) VALUES (?, ?, ?, ?, ?) "
                                           "ON CONFLICT DO NOTHING")
                            .arg(s.table),
                        {e.id, e.caption, user, rights, e.topMenu ? QStringLiteral("1") : QStringLiteral("0")});
        } else {
            db::execute(ses.Con1,
                        QStringLiteral("INSERT INTO %1 (MNUID, MNUNAME, USERID, SECTYPE) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING")
                            .arg(s.table),
                        {e.id, e.caption, user, admin ? QStringLiteral("000") : QStringLiteral("111")});
        }
        have.insert(e.caption);
    }
}

}  // namespace

std::vector<MenuEntry> walkMenus(QWidget* window) {
    std::vector<MenuEntry> entries;
    QMenuBar* bar = menuBarOf(window);
    if (!bar) return entries;
    std::vector<QAction*> actions;
    for (QAction* a : bar->actions()) collect(a, actions);

    QString letter;
    int counter = 0;
    for (QAction* a : actions) {
        MenuEntry e;
        e.action = a;
        e.caption = a->text();
        const auto top = topMenuLetters().constFind(e.caption);
        if (top != topMenuLetters().constEnd()) {
            letter = *top;
            counter = 1;
            e.id = letter;
            e.topMenu = true;
        } else {
            e.id = letter + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
            ++counter;
        }
        entries.push_back(e);
    }
    return entries;
}

void BuildMenuFileNew(QWidget* window) { buildMenuFile(window, schemeInForce(true)); }

void BuildMenuFile(QWidget* window) { buildMenuFile(window, schemeInForce(false)); }

QString rightsUser() {
    const common::Session& s = common::session();
    return (s.GroupSecurity.isEmpty() ? s.LoginUserId : s.GroupSecurity).toUpper();
}

void ApplyMenuRights(QWidget* window) {
    const common::Session& ses = common::session();
    const Scheme s = schemeInForce(newSchemeInForce());
    // Where a user has two rows for a caption, the first one returned decides.
    QHash<QString, QString> rights;
    db::Query q(ses.Con1, QStringLiteral("SELECT MNUNAME, SECTYPE FROM %1 WHERE upper(USERID) = ?").arg(s.table),
                {rightsUser()});
    while (q.next())
        if (!rights.contains(q.text(0))) rights.insert(q.text(0), q.text(1));

    for (const MenuEntry& e : walkMenus(window)) {
        const auto row = rights.constFind(e.caption);
        bool enabled;
        if (row == rights.constEnd() || row->isEmpty()) {
            // No row for the item (a group user who never logged in since the item appeared, or a
            // group id naming nobody) or an empty rights text grants nothing: locked, except for
            // the administrator, who must never be locked out.
            enabled = ses.IsAdminUser;
        } else {
            enabled = itemOpen(*row, s.fiveFlags);
        }
        e.action->setEnabled(enabled);
    }
}

bool itemOpen(const QString& rights, bool fiveFlags) {
    if (rights.isEmpty()) return false;
    for (const QChar c : rights)
        if (c != QLatin1Char('0') && c != QLatin1Char('1')) return false;
    return (fiveFlags ? rights.front() : rights.back()) == QLatin1Char('0');
}

void applyLoginRights(QWidget* window, const QString& softType) {
    if (newSchemeInForce())
        BuildMenuFileNew(window);
    else
        BuildMenuFile(window);
    ApplyMenuRights(window);
    // A branch keeps the user's rights and loses the head-office items on top of them.
    if (softType != QLatin1String("MAIN")) HideMenusForBranch(window, softType);
}

void HideMenusForBranch(QWidget* window, const QString& /*softType*/) {
    static const char* const items[] = {"m_acheadmst", "m_staxmaster",    "m_holiday",     "m_ps03imp",
                                        "poscar",      "m_posting_exas",  "m_combillsFO",  "m_fosumm",
                                        "m_margpost",  "m_margimp",       "m_contdlt",     "m_foadjustment",
                                        "util_sm1",    "MnuSecuriy"};
    for (const char* name : items)
        if (QAction* a = window->findChild<QAction*>(QLatin1String(name))) a->setVisible(false);
    if (QAction* b = toolbarButton(window, 8)) b->setVisible(false);
}

QAction* toolbarButton(QWidget* window, int n) {
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    if (!bar || n < 1) return nullptr;
    int i = 0;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
        if (++i == n) return a;
    }
    return nullptr;
}

}  // namespace security
