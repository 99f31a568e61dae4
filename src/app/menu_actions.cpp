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
#include "masters/settlement/Holiday.h"
#include "masters/settlement/rev_sett.h"
#include "masters/settlement/settqq.h"
#include "masters/contracts/imports/bhavcopyclosprice.h"
#include "masters/contracts/imports/contimp.h"
#include "masters/contracts/windows/FrmInstrumentMaster.h"
#include "masters/contracts/windows/SymbolMst.h"
#include "masters/contracts/windows/contspec.h"
#include "masters/contracts/windows/rateentry.h"
#include "masters/contracts/windows/rateentryEXP.h"
#include "masters/brokerage/brokslab.h"
#include "masters/taxes/ServiceTaxMaster.h"
#include "masters/taxes/TaxMaster.h"
#include "trades/import/ReverseTradeGenerate.h"
#include "common/window/openers.h"
#include "trades/brokerage/LotSizeEntry.h"
#include "trades/brokerage/brokcal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace app {

namespace {
// Brokerage engine: the lot-size window the trade import opens by name (inputs tradeDate and
// exchange; the answer is whether the import goes on).
[[maybe_unused]] const bool kBrokerageOpeners = [] {
    kit::registerOpener(QStringLiteral("LotSizeEntry"), [](QWidget* parent, const QVariantMap& in) {
        return QVariant(LotSizeEntry::ask(parent, in.value(QStringLiteral("tradeDate")).toDate(), in.value(QStringLiteral("exchange")).toString()));
    });
    return true;
}();
}  // namespace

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
        // Settlement calendar and holidays.
        {QStringLiteral("m_settle"), [](Main& m) { settqq::open(&m); }},
        {QStringLiteral("m_holiday"), [](Main& m) { Holiday::open(&m); }},
        {QStringLiteral("m_revsett"), [](Main& m) { rev_sett::open(&m); }},
        // Contracts and closing prices.
        {QStringLiteral("m_contimp"), [](Main& m) { contimp::open(m.mdiArea()); }},
        {QStringLiteral("import_sm2"), [](Main& m) { bhavcopyclosprice::open(m.mdiArea()); }},
        {QStringLiteral("m_contspec"), [](Main& m) { contspec::open(&m); }},
        {QStringLiteral("m_Symbolmst"), [](Main& m) { SymbolMst::open(&m); }},
        {QStringLiteral("m_rentry"), [](Main& m) { rateentry::open(&m); }},
        {QStringLiteral("m_clentryexp"), [](Main& m) { rateentryEXP::open(&m); }},
        {QStringLiteral("m_frminstrument"), [](Main& m) { FrmInstrumentMaster::open(&m); }},
        // Brokerage masters.
        {QStringLiteral("brkquery"), [](Main& m) { brokslab::open(&m); }},
        // Taxes and statutory charges.
        {QStringLiteral("m_taxmaster"), [](Main& m) { TaxMaster::open(&m); }},
        {QStringLiteral("m_staxmaster"), [](Main& m) { ServiceTaxMaster::open(&m); }},
        // Trade import.
        {QStringLiteral("m_trfmain"), [](Main& m) { ReverseTradeGenerate::open(&m); }},
        // Brokerage engine.
        {QStringLiteral("bcal"), [](Main& m) { brokcal::open(&m); }},
    };
    return actions;
}

}  // namespace app
