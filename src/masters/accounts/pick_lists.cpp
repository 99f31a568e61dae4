#include "masters/accounts/pick_lists.h"

#include "common/session.h"
#include "platform/db/db.h"

namespace accounts {

namespace {

QString table(const char* name) { return common::session().table(QLatin1String(name)); }

kit::PickList read(QStringList headers, const QString& sql, const QVariantList& args = {}) {
    kit::PickList l{std::move(headers), {}};
    db::Query q(common::session().Con1, sql, args);
    const int n = l.headers.size();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < n; ++i) row << q.text(i);
        l.rows << row;
    }
    return l;
}

// " AND starts_with(column, ?)" for a typed text; nothing for an empty one (an empty text binds as
// NULL, which would match nothing).
QString prefix(const QString& column, const QString& text, QVariantList& args) {
    if (text.isEmpty()) return QString();
    args << text;
    return QStringLiteral(" AND starts_with(%1, ?)").arg(column);
}

// Ledger accounts that are not clients.
const char* kNonClient = "coalesce(CATG, '') = '' AND coalesce(ACCOUNT_TYPE, '') <> '' AND coalesce(DPCODE, '') = ''";

}  // namespace

kit::PickList branchList(const QString* search) {
    const QStringList h{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Active"), QStringLiteral("Cont. Flag")};
    const QString cols = QStringLiteral("SELECT CODE, NAME, ACTIVE, CONTRACTFLAG_EXP FROM %1").arg(table("BRANCHMST"));
    if (!search) return read(h, cols + QStringLiteral(" ORDER BY NAME, CODE"));
    QVariantList args;
    return read(h, cols + QStringLiteral(" WHERE true") + prefix(QStringLiteral("CODE"), *search, args) + QStringLiteral(" ORDER BY CODE"), args);
}

kit::PickList subBranchList(const QString& branch, const QString* search) {
    const QStringList h{QStringLiteral("Code"), QStringLiteral("Name")};
    QString sql = QStringLiteral("SELECT SUBCODE, SUBNAME FROM %1 WHERE ").arg(table("BRANCHMST_SUB"));
    QVariantList args;
    sql += search ? QStringLiteral("true") + prefix(QStringLiteral("SUBNAME"), *search, args) : QStringLiteral("SUBCODE IS NOT NULL");
    if (!branch.isEmpty()) {
        sql += QStringLiteral(" AND MAINCODE = ?");
        args << branch;
    }
    return read(h, sql + QStringLiteral(" ORDER BY SUBNAME, SUBCODE"), args);
}

kit::PickList branchCodeList(const QString* search) {
    const QStringList h{QStringLiteral(" "), QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("ACTIVE")};
    const QString cols = QStringLiteral("SELECT '', CODE, NAME, ACTIVE FROM %1").arg(table("BRANCHMST"));
    QVariantList args;
    return read(h, cols + QStringLiteral(" WHERE true") + prefix(QStringLiteral("NAME"), search ? *search : QString(), args) +
                       QStringLiteral(" ORDER BY CODE"),
                args);
}

kit::PickList userIdList(const QString& recordType, const QString& search) {
    const QStringList h{QStringLiteral("UserId"), QStringLiteral("A/c Code"), QStringLiteral("Type"), QStringLiteral("ProClient")};
    QString sql = QStringLiteral("SELECT BRANCHCODE, CLIENTID, RECORDTYPE, PROCLIENT FROM %1 WHERE ").arg(table("FOBRANCHFILE"));
    QVariantList args;
    if (recordType.isEmpty()) {
        sql += QStringLiteral("coalesce(RECORDTYPE, '') = ''");
    } else {
        sql += QStringLiteral("RECORDTYPE = ?");
        args << recordType;
    }
    sql += prefix(QStringLiteral("BRANCHCODE"), search, args);
    return read(h, sql + QStringLiteral(" ORDER BY BRANCHCODE"), args);
}

kit::PickList otherAccounts(const QString& search) {
    QVariantList args;
    return read({QStringLiteral("A/c Code"), QStringLiteral("A/c Des."), QStringLiteral("Group Head")},
                QStringLiteral("SELECT PAR_CODE, PAR_NAME, GROUPLEVEL1 FROM %1 WHERE %2%3 ORDER BY PAR_NAME, PAR_CODE")
                    .arg(table("PARTYMST"), QLatin1String(kNonClient), prefix(QStringLiteral("PAR_NAME"), search, args)),
                args);
}

kit::PickList otherAccountsOfGroup(const QString& groupDescription) {
    return read({QStringLiteral("A/c Code"), QStringLiteral("A/c Des."), QStringLiteral("Group Head")},
                QStringLiteral("SELECT PAR_CODE, PAR_NAME, GROUPLEVEL1 FROM %1 WHERE %2 AND GROUPLEVEL1 = ? ORDER BY PAR_CODE")
                    .arg(table("PARTYMST"), QLatin1String(kNonClient)),
                {groupDescription});
}

QStringList groupDescriptions() {
    QStringList out;
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT DISTINCT GROUPDES FROM %1 WHERE GROUPDES IS NOT NULL ORDER BY GROUPDES").arg(table("GROUPMAST")));
    while (q.next()) out << q.text(0);
    return out;
}

QStringList accountCodeSortEntries() {
    return {QStringLiteral("Code Wise"), QStringLiteral("Name Wise"), QStringLiteral("Group Wise"), QStringLiteral("GroupCode Wise"),
            QStringLiteral("ShortName Wise")};
}

kit::PickList accountCodeList(const QString& search, const QString& sortEntry) {
    static const QStringList columns{QStringLiteral("PAR_CODE"), QStringLiteral("PAR_NAME"), QStringLiteral("GROUPCLIENT"),
                                     QStringLiteral("GROUPCODE"), QStringLiteral("SHORTNM")};
    QString sql = QStringLiteral("SELECT PAR_NAME, PAR_CODE, GROUPCLIENT, SHORTNM, GROUPCODE, concat(DPCODE, '-', DPACCOUNTNO) FROM %1")
                      .arg(table("PARTYMST"));
    QVariantList args;
    sql += QStringLiteral(" WHERE true") + prefix(QStringLiteral("PAR_NAME"), search, args);
    const int sort = accountCodeSortEntries().indexOf(sortEntry);
    if (sort >= 0) sql += QStringLiteral(" ORDER BY ") + columns.at(sort);
    return read({QStringLiteral("A/c Discription"), QStringLiteral("A/c Code"), QStringLiteral("A/c Group"), QStringLiteral("Short Name"),
                 QStringLiteral("Under Group"), QStringLiteral("DPID")},
                sql, args);
}

kit::PickList bankAccounts(const QString& accountNo, const QString& clientCode) {
    QString sql = QStringLiteral("SELECT b.BANKACNO, b.BANKNAME, b.CLIENTCODE, p.PAR_NAME FROM %1 b JOIN %2 p ON b.CLIENTCODE = p.PAR_CODE "
                                 "WHERE true")
                      .arg(table("BANKDETAILS"), table("PARTYMST"));
    QVariantList args;
    sql += prefix(QStringLiteral("b.BANKACNO"), accountNo, args);
    if (!clientCode.isEmpty()) {
        sql += QStringLiteral(" AND b.CLIENTCODE = ?");
        args << clientCode;
    }
    return read({QStringLiteral("A/c No"), QStringLiteral("Bank Name"), QStringLiteral("Client"), QStringLiteral("Name")},
                sql + QStringLiteral(" ORDER BY b.CLIENTCODE, b.BANKACNO"), args);
}

}  // namespace accounts
