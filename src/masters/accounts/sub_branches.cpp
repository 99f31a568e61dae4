#include "masters/accounts/sub_branches.h"

#include "common/day_lock.h"
#include "common/refusal.h"
#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/db/db.h"

namespace accounts {

namespace {
const QSqlDatabase& con() { return common::session().Con1; }
QString subs() { return common::session().table(QStringLiteral("BRANCHMST_SUB")); }
}  // namespace

std::optional<SubBranch> showbrdata(const QString& mainCode, const QString& subCode) {
    db::Query q(con(),
                QStringLiteral("SELECT SUBNAME, MANAGER, ADD1, ADD2, ADD3, ADD4, PHNOS, MAIL, coalesce(ACTIVE, 'N') FROM %1 "
                               "WHERE SUBCODE = ? AND MAINCODE = ? LIMIT 1")
                    .arg(subs()),
                {subCode, mainCode});
    if (!q.next()) return std::nullopt;
    return SubBranch{mainCode, subCode, q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7), q.text(8)};
}

SubBranchSaved saveSubBranch(const SubBranch& s, const QString& password) {
    if (s.subCode.isEmpty() || s.mainCode.isEmpty()) return SubBranchSaved::Nothing;
    if (s.name.isEmpty())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Please Specify the Sub Branch Name"), ui::Icon::Warning);
    db::Transaction t(con());
    // Every other reader finds a sub-branch by its code alone.
    common::lockRun(con(), common::session().user, QStringLiteral("SUBBRANCH|") + s.subCode);
    const QVariant elsewhere = db::scalar(
        con(), QStringLiteral("SELECT coalesce(MAINCODE, '') FROM %1 WHERE SUBCODE = ? AND coalesce(MAINCODE, '') <> ? LIMIT 1").arg(subs()),
        {s.subCode, s.mainCode});
    if (elsewhere.isValid())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Sub Branch Code %1 already exists under Branch %2").arg(s.subCode, elsewhere.toString()),
                              ui::Icon::Warning);
    const bool exists = db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE MAINCODE = ? AND SUBCODE = ?").arg(subs()),
                                   {s.mainCode, s.subCode});
    const QVariantList fields{s.name, s.manager, s.add1, s.add2, s.add3, s.add4, s.phones, s.mail, s.active};
    if (!exists) {
        QVariantList args{s.mainCode, s.subCode};
        args << fields << crypto::hashPassword(password.isEmpty() ? s.subCode : password);
        db::executeSecret(con(),
                          QStringLiteral("INSERT INTO %1 (MAINCODE, SUBCODE, SUBNAME, MANAGER, ADD1, ADD2, ADD3, ADD4, PHNOS, MAIL, "
                                         "ACTIVE, PASSWORD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(subs()),
                          args);
    } else {
        QVariantList args = fields;
        QString setPassword;
        if (!password.isEmpty()) {
            setPassword = QStringLiteral(", PASSWORD = ?");
            args << crypto::hashPassword(password);
        }
        args << s.mainCode << s.subCode;
        db::executeSecret(con(),
                          QStringLiteral("UPDATE %1 SET SUBNAME = ?, MANAGER = ?, ADD1 = ?, ADD2 = ?, ADD3 = ?, ADD4 = ?, PHNOS = ?, "
                                         "MAIL = ?, ACTIVE = ?%2 WHERE MAINCODE = ? AND SUBCODE = ?")
                              .arg(subs(), setPassword),
                          args);
    }
    t.commit();
    return exists ? SubBranchSaved::Updated : SubBranchSaved::Inserted;
}

int deleteSubBranch(const QString& mainCode, const QString& subCode) {
    if (mainCode.isEmpty() || subCode.isEmpty()) return 0;
    return db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE MAINCODE = ? AND SUBCODE = ?").arg(subs()), {mainCode, subCode});
}

}  // namespace accounts
