#include "app/menu_actions.h"

#include "app/Main.h"
#include "app/frmAbout.h"
#include "common/session.h"
#include "platform/ui/widgets.h"
#include "schema/installer/installer.h"
#include "common/session.h"
#include "security/editors/FrmSecurity.h"
#include "security/editors/FrmSecurityNew.h"
#include "security/users/FrmCreateUser.h"
#include "security/users/FrmPasswordChange.h"
#include "params/PARAM1.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace app {

const QHash<QString, MenuAction>& menuActions() {
    static const QHash<QString, MenuAction> actions = {
        {QStringLiteral("Exit"), [](Main& m) { m.logout(); }},
        {QStringLiteral("menu_about"), [](Main& m) { frmAbout::showAbout(&m); }},
        {QStringLiteral("m_stupd"),
         [](Main& m) {
             schema::BoxReporter boxes(&m);
             ui::WaitCursor hourglass;
             schema::StartUpdation(common::session().Con1, common::session().user, boxes);
         }},
        // Users, rights and passwords.
        {QStringLiteral("dpm"), [](Main& m) { FrmCreateUser::open(&m); }},
        {QStringLiteral("MnuSecuriy"),
         [](Main& m) {
             if (common::session().FoNewSecurity != QLatin1String("N"))
                 FrmSecurityNew::open(&m);
             else
                 FrmSecurity::open(&m);
         }},
        {QStringLiteral("util_sm1"), [](Main& m) { m.mdiArea()->addSubWindow(new FrmPasswordChange)->show(); }},
        // System parameters.
        {QStringLiteral("m_para"), [](Main& m) { PARAM1::open(&m); }},
    };
    return actions;
}

}  // namespace app
