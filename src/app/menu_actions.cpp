#include "app/menu_actions.h"

#include "app/Main.h"
#include "app/frmAbout.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "exports/transfer/DBMASTER.h"
#include "exports/transfer/FRMCLIENTTRANS.h"
#include "exports/branch/BatchExport.h"
#include "exports/branch/webupd.h"
#include "exports/outside/CLNTEXP_EHAS.h"
#include "exports/outside/DepositExp.h"
#include "exports/outside/FT_Export.h"
#include "exports/outside/FinExp.h"
#include "exports/outside/FinExport.h"
#include "exports/outside/PositionExp.h"
#include "exports/outside/PositionExpSpan.h"
#include "exports/outside/Tessal_MTM_EXP.h"
#include "exports/outside/UseridDetailExport.h"
#include "exports/outside/tessal_holdexp.h"
#include "holdings/collateral/DPMTrf.h"
#include "holdings/collateral/FltEdit.h"
#include "holdings/collateral/FrmClosingPrice.h"
#include "holdings/collateral/SCRIPMAIN.h"
#include "holdings/collateral/ScripMerge.h"
#include "holdings/collateral/SecPriceEdit.h"
#include "holdings/collateral/SecPriceImp.h"
#include "holdings/collateral/Secdeposentry.h"
#include "holdings/collateral/Secvalue.h"
#include "holdings/collateral/frmscriphelp.h"
#include "holdings/collateral/secvalrep.h"
#include "holdings/depository/FrmTransactionFile.h"
#include "holdings/depository/DPPOA_detail.h"
#include "holdings/depository/FrmPledgeManagement.h"
#include "holdings/depository/FrmTransactionFile_CDSL.h"
#include "holdings/depository/MFFileImp.h"
#include "holdings/depository/Sp_detail.h"
#include "masters/accounts/BRHELP.h"
#include "masters/accounts/BankAcHelp.h"
#include "masters/accounts/FrmAccountCodeHelp.h"
#include "masters/accounts/GroupHelpNew.h"
#include "masters/accounts/GroupHelp_Opbal.h"
#include "masters/accounts/NarrMst.h"
#include "masters/accounts/Otherachelp.h"
#include "masters/accounts/RmksAdd.h"
#include "masters/accounts/acheadmst.h"
#include "masters/accounts/acheadmst_cap.h"
#include "masters/accounts/branchhelp.h"
#include "masters/accounts/grouphelp.h"
#include "masters/accounts/groupmst.h"
#include "masters/accounts/partylist.h"
#include "masters/accounts/subbranchhelp.h"
#include "masters/accounts/subbrmaint.h"
#include "masters/accounts/useridhelp.h"
#include "masters/brokerage/Adhocmst.h"
#include "masters/brokerage/BrokmstNew.h"
#include "masters/brokerage/Schememst.h"
#include "masters/brokerage/brokslab.h"
#include "masters/brokerage/mgrtrnfee.h"
#include "masters/client_satellites/BankMasterHelp.h"
#include "masters/client_satellites/CLNTMST_CHECK.h"
#include "masters/client_satellites/CLNTMST_CUST.h"
#include "masters/client_satellites/CLNTMST_PENDING.h"
#include "masters/client_satellites/CLNTMST_Taxes.h"
#include "masters/client_satellites/ClList.h"
#include "masters/client_satellites/ClientHelpNew.h"
#include "masters/client_satellites/ClientList_Ins_Frm.h"
#include "masters/client_satellites/ClientMerg.h"
#include "masters/client_satellites/FrmAcStatusUpdate.h"
#include "masters/client_satellites/Name_Split.h"
#include "masters/client_satellites/StateHelp.h"
#include "masters/client_satellites/acfixes.h"
#include "masters/client_satellites/bfoclntmst.h"
#include "masters/client_satellites/clienthelp.h"
#include "masters/client_satellites/clntmst_printtag.h"
#include "masters/client_satellites/clntmstprint.h"
#include "masters/client_satellites/copyadd.h"
#include "masters/client_satellites/dpclienthelp.h"
#include "masters/client_satellites/groupclntmsthelp.h"
#include "masters/client_satellites/subclienthelp.h"
#include "masters/clients/CLNTMST.h"
#include "masters/clients/Clntsec.h"
#include "masters/contracts/imports/bhavcopyclosprice.h"
#include "masters/contracts/imports/contimp.h"
#include "masters/contracts/windows/FrmInstrumentMaster.h"
#include "masters/contracts/windows/SymbolMst.h"
#include "masters/contracts/windows/contspec.h"
#include "masters/contracts/windows/rateentry.h"
#include "masters/contracts/windows/rateentryEXP.h"
#include "masters/contracts/windows/symbolhelp.h"
#include "masters/settlement/Holiday.h"
#include "masters/settlement/rev_sett.h"
#include "masters/settlement/settqq.h"
#include "masters/taxes/ServiceTaxMaster.h"
#include "masters/taxes/TaxMaster.h"
#include "mail/FrmBounceLog.h"
#include "mail/FrmBouncmail.h"
#include "mail/FrmMailSetting.h"
#include "mail/frmcontlog.h"
#include "mail/frmsendmail.h"
#include "mail/smtpserver.h"
#include "notes/html/FrmFoContractNoteHtml.h"
#include "notes/html/Frmcustcontnote.h"
#include "notes/text/Contfo_Cust.h"
#include "notes/text/contfo.h"
#include "notes/text/contgen.h"
#include "params/ContPARA.h"
#include "params/PARAM1.h"
#include "params/clntmst_man.h"
#include "posting/bills/BrokAcPost.h"
#include "posting/bills/FOSTTPOST_BANK.h"
#include "posting/bills/Posting_EXAS.h"
#include "posting/bills/posting.h"
#include "posting/files/MG02Imp.h"
#include "posting/files/PS03Imp.h"
#include "posting/files/sotd.h"
#include "posting/margin/Expo_Post.h"
#include "posting/margin/MG13Post.h"
#include "posting/margin/ShortPenal.h"
#include "posting/margin/marpos.h"
#include "reports/accounts/AgeDCListFrm2.h"
#include "reports/accounts/CreateUpdateBal.h"
#include "reports/accounts/DayBookfrm.h"
#include "reports/accounts/ReportMsg.h"
#include "reports/accounts/acgrouphelp.h"
#include "reports/bills/Combills_FO.h"
#include "reports/bills/DaySummFrm.h"
#include "reports/bills/FO_BILLS_FRM.h"
#include "reports/bills/OptExp.h"
#include "reports/bills/bill_statements.h"
#include "reports/bills/clfinled_MTMEXP.h"
#include "reports/bills/clfinled_combills.h"
#include "reports/bills/cmtmbills.h"
#include "reports/bills/cmtmexp.h"
#include "reports/bills/fosumm.h"
#include "reports/bills/opbill.h"
#include "reports/bills/output_menu.h"
#include "common/output/report_output.h"
#include "reports/ledgers/ClFinLed_New.h"
#include "reports/ledgers/ClFinLed_New_Cap.h"
#include "reports/ledgers/Dialog1.h"
#include "reports/ledgers/ledger_drill.h"
#include "reports/margin/Margin_Frm.h"
#include "reports/margin/clmargdet.h"
#include "reports/margin/commarg.h"
#include "reports/margin/frmportfolio.h"
#include "reports/positions/COCONF.h"
#include "reports/positions/FOTRNMAST_SUMM_RECO.h"
#include "reports/positions/Summ_TableCr.h"
#include "reports/positions/conetpos.h"
#include "reports/registers/Cust_ChrgFO.h"
#include "reports/registers/TrxnRegFoFrm.h"
#include "reports/registers/Trade_Detail_FO.h"
#include "reports/registers/fonetpos.h"
#include "reports/registers/intercommfo.h"
#include "reports/registers/turnbrokco.h"
#include "schema/installer/installer.h"
#include "security/editors/FrmSecurity.h"
#include "security/editors/FrmSecurityNew.h"
#include "security/users/FrmPasswordChange.h"
#include "trades/brokerage/LotSizeEntry.h"
#include "trades/brokerage/BrokADhoc.h"
#include "trades/brokerage/Lotbrokcal.h"
#include "trades/brokerage/brokcal.h"
#include "trades/brokerage/planbrk.h"
#include "trades/brokerage/recalculation.h"
#include "trades/brokerage/trade_summary.h"
#include "trades/brokerage/trade_brokerage.h"
#include "trades/utilities/maintenance.h"
#include "trades/entry/CloseOutTrade.h"
#include "trades/entry/TradeEditBFNew.h"
#include "trades/entry/TradeEditNew.h"
#include "trades/import/FrmFAndOTradeImport.h"
#include "trades/import/FrmFAndOTradeImportBseFo.h"
#include "trades/import/bse_trade_import.h"
#include "trades/import/alt_trade_import.h"
#include "trades/import/ReverseTradeGenerate.h"
#include "trades/utilities/FOAdjustment.h"
#include "trades/utilities/FOClose.h"
#include "trades/utilities/FOSymbolChng.h"
#include "trades/utilities/backup.h"
#include "trades/utilities/contdlt.h"
#include "trades/utilities/cruser.h"
#include "trades/utilities/dup.h"
#include "trades/utilities/expupdate.h"
#include "trades/utilities/querybld.h"
#include "trades/utilities/trxndlt.h"
#include "trades/utilities/reverse_code.h"

namespace app {

const QHash<QString, MenuAction>& menuActions() {
    static const QHash<QString, MenuAction> actions = {
        {QStringLiteral("Exit"), [](Main& m) { m.logout(); }},
        {QStringLiteral("menu_about"), [](Main& m) { frmAbout::showAbout(&m); }},
        {QStringLiteral("m_stupd"),
         [](Main& m) {
             schema::BoxReporter boxes(&m);
             kit::runAction(&m, [&boxes] {
                 schema::StartUpdation(common::session().Con1, common::session().user, boxes);
             });
         }},
        // Rights and passwords; new users are made from the rights editors.
        {QStringLiteral("MnuSecuriy"),
         [](Main& m) {
             if (common::session().FoNewSecurity != QLatin1String("N"))
                 FrmSecurityNew::open(&m);
             else
                 FrmSecurity::open(&m);
         }},
        {QStringLiteral("util_sm1"), [](Main& m) { FrmPasswordChange::open(&m); }},
        // System parameters.
        {QStringLiteral("m_para"), [](Main& m) { PARAM1::open(&m); }},
        // Settlement calendar and holidays.
        {QStringLiteral("m_settle"), [](Main& m) { settqq::open(&m); }},
        {QStringLiteral("m_holiday"), [](Main& m) { Holiday::open(&m); }},
        {QStringLiteral("m_revsett"), [](Main& m) { rev_sett::open(&m); }},
        // Contracts and closing prices.
        {QStringLiteral("m_contimp"), [](Main& m) { contimp::open(&m); }},
        {QStringLiteral("import_sm2"), [](Main& m) { bhavcopyclosprice::open(&m); }},
        {QStringLiteral("m_contspec"), [](Main& m) { contspec::open(&m); }},
        {QStringLiteral("m_Symbolmst"), [](Main& m) { SymbolMst::open(&m); }},
        {QStringLiteral("m_rentry"), [](Main& m) { rateentry::open(&m); }},
        {QStringLiteral("m_clentryexp"), [](Main& m) { rateentryEXP::open(&m); }},
        {QStringLiteral("m_frminstrument"), [](Main& m) { FrmInstrumentMaster::open(&m); }},
        // Client master.
        {QStringLiteral("masters_sm4"), [](Main& m) { CLNTMST::open(&m); }},
        // Account heads and the group tree.
        {QStringLiteral("m_acheadmst"), [](Main& m) { acheadmst::open(&m); }},
        {QStringLiteral("m_groupmast"), [](Main& m) { groupmst::open(&m); }},
        {QStringLiteral("m_acfixes"), [](Main& m) { acfixes::open(&m); }},
        // Brokerage masters.
        {QStringLiteral("brkquery"), [](Main& m) { brokslab::open(&m); }},
        // Taxes and statutory charges.
        {QStringLiteral("m_taxmaster"), [](Main& m) { TaxMaster::open(&m); }},
        {QStringLiteral("m_staxmaster"), [](Main& m) { ServiceTaxMaster::open(&m); }},
        // Trade import.
        {QStringLiteral("m_trfmain"), [](Main& m) { ReverseTradeGenerate::open(&m); }},
        // Trade entry and editing.
        {QStringLiteral("m_TradeEditNew"), [](Main& m) { TradeEditNew::open(&m); }},
        {QStringLiteral("m_TradeEditbfnew"), [](Main& m) { TradeEditBFNew::open(&m); }},
        // Toolbar button 7 always opens the head-office net position, whatever its menu item
        // opens in a branch installation.
        {QStringLiteral("Toolbar1_7"), [](Main& m) { conetpos::open(&m); }},
        // Exchange position and margin files.
        {QStringLiteral("m_pos"), [](Main& m) { PS03Imp::open(&m); }},
        {QStringLiteral("m_ps03imp"), [](Main& m) { sotd::open(&m); }},
        {QStringLiteral("m_margimp"), [](Main& m) { MG02Imp::open(&m); }},
        // Margin posting and margin reports.
        {QStringLiteral("m_margpost"), [](Main& m) { MG13Post::open(&m); }},
        {QStringLiteral("m_exportfolio"), [](Main& m) { frmportfolio::open(&m); }},
        // Trade import files.
        {QStringLiteral("import_sm1"), [](Main& m) { FrmFAndOTradeImport::open(&m); }},
        {QStringLiteral("M_TRDBSE"), [](Main& m) { FrmFAndOTradeImportBseFo::open(&m); }},
        // Brokerage engine.
        {QStringLiteral("bcal"), [](Main& m) { brokcal::open(&m); }},
        // Trade utilities: the contract adjustment.
        {QStringLiteral("m_foadjustment"), [](Main& m) { FOAdjustment::open(&m); }},
        // Branch-id map, symbol close and the maintenance utilities.
        {QStringLiteral("dpm"), [](Main& m) { cruser::open(&m); }},
        {QStringLiteral("fosym"), [](Main& m) { FOClose::open(&m); }},
        {QStringLiteral("m_trxndlt"), [](Main& m) { trxndlt::open(&m); }},
        {QStringLiteral("m_contdlt"), [](Main& m) { contdlt::open(&m); }},
        {QStringLiteral("m_fosymbolchng"), [](Main& m) { FOSymbolChng::open(&m); }},
        {QStringLiteral("m_expupdate"), [](Main& m) { expupdate::open(&m); }},
        {QStringLiteral("m_backup"), [](Main& m) { backup::open(&m); }},
        {QStringLiteral("m_query"), [](Main& m) { querybld::open(&m); }},
        // Account postings.
        {QStringLiteral("m_brokpost_cust"), [](Main& m) { BrokAcPost::open(&m); }},
        {QStringLiteral("m_posting_exas"), [](Main& m) { Posting_EXAS::open(&m); }},
        // SLB confirmation memo.
        {QStringLiteral("m_html_conf_memo"), [](Main& m) { FrmFoContractNoteHtml::open(&m); }},
        // Bill posting.
        {QStringLiteral("poscar"), [](Main& m) { bills::posting::open(&m); }},
        // Bills printing.
        {QStringLiteral("m_fo_bills_frm"), [](Main& m) { FO_BILLS_FRM::open(&m); }},
        {QStringLiteral("com_sm6"), [](Main& m) { cmtmbills::open(&m); }},
        {QStringLiteral("com_sm7"), [](Main& m) { cmtmexp::open(&m); }},
        {QStringLiteral("m_opbil"), [](Main& m) { opbill::open(&m); }},
        {QStringLiteral("m_optexp"), [](Main& m) { OptExp::open(&m); }},
        {QStringLiteral("m_fosumm"), [](Main& m) { fosumm::open(&m); }},
        {QStringLiteral("m_combillsFO"), [](Main& m) { Combills_FO::open(&m); }},
        // Net position and trade confirmation reports.
        {QStringLiteral("com_sm2"),
         [](Main& m) {
             // A branch installation gets the net position at the trades' own prices.
             if (common::session().SoftType == QLatin1String("BR"))
                 fonetpos::open(&m);
             else
                 conetpos::open(&m);
         }},
        // Turnover, brokerage and register reports.
        {QStringLiteral("m_turnbrok"), [](Main& m) { turnbrokco::openModal(&m); }},
        {QStringLiteral("m_trxnreg"), [](Main& m) { TrxnRegFoFrm::open(&m); }},
        {QStringLiteral("com_sm1"), [](Main& m) { COCONF::open(&m); }},
        // Financial ledgers.
        {QStringLiteral("financial_ssm2"), [](Main& m) { Dialog1::open(&m); }},
        {QStringLiteral("m_clfinled"), [](Main& m) { ClFinLed_New::open(&m); }},
    };
    return actions;
}

QString toolbarMenuItem(int n) {
    static const char* const items[kToolbarButtons] = {"masters_sm4", "m_contspec", "m_clfinled", nullptr,  nullptr,
                                                      "m_exportfolio", "com_sm2", "com_sm1", "com_sm6", "m_query"};
    return n >= 1 && n <= kToolbarButtons && items[n - 1] ? QLatin1String(items[n - 1]) : QString();
}

namespace {
// A picker's outputs as a map, or nothing when it was left without a choice.
template <class Picker>
void registerPicker(const QString& name) {
    kit::registerOpener(name, [](QWidget* parent, const QVariantMap& in) {
        const auto out = Picker::pick(parent, in);
        return out ? QVariant(*out) : QVariant();
    });
}
// A window that takes no input and hands nothing back.
template <class Window>
void registerWindow(const QString& name) {
    kit::registerOpener(name, [](QWidget* parent, const QVariantMap&) {
        Window::open(parent);
        return QVariant();
    });
}
}  // namespace

void registerOpeners() {
    // Account heads and account masters: the pickers, the user-group windows (input the user
    // window's logon name), the branch-id list (input its record type), the remarks (input the
    // account), and the windows no menu opens.
    registerPicker<grouphelp>(QStringLiteral("grouphelp"));
    registerPicker<branchhelp>(QStringLiteral("branchhelp"));
    registerPicker<subbranchhelp>(QStringLiteral("subbranchhelp"));
    registerPicker<BRHELP>(QStringLiteral("BRHELP"));
    registerPicker<Otherachelp>(QStringLiteral("Otherachelp"));
    registerPicker<FrmAccountCodeHelp>(QStringLiteral("FrmAccountCodeHelp"));
    registerPicker<BankAcHelp>(QStringLiteral("BankAcHelp"));
    kit::registerOpener(QStringLiteral("GroupHelpNew"), [](QWidget* parent, const QVariantMap& in) {
        GroupHelpNew::open(parent, in.value(QStringLiteral("TxtLogonName")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("GroupHelp_Opbal"), [](QWidget* parent, const QVariantMap& in) {
        GroupHelp_Opbal::open(parent, in.value(QStringLiteral("TxtLogonName")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("useridhelp"), [](QWidget* parent, const QVariantMap& in) {
        useridhelp::open(parent, in.value(QStringLiteral("v_type")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("RmksAdd"), [](QWidget* parent, const QVariantMap& in) {
        RmksAdd::open(parent, in.value(QStringLiteral("CLIENTCODE")).toString());
        return QVariant();
    });
    registerWindow<acheadmst_cap>(QStringLiteral("acheadmst_cap"));
    registerWindow<subbrmaint>(QStringLiteral("subbrmaint"));
    registerWindow<NarrMst>(QStringLiteral("NarrMst"));
    registerWindow<partylist>(QStringLiteral("partylist"));
    // The capital-market bill of a ledger entry (client ledger; inputs as the window's members).
    kit::registerOpener(QStringLiteral("clfinled_combills"), [](QWidget* parent, const QVariantMap& in) {
        clfinled_combills::showBill(parent, in.value(QStringLiteral("v_client")).toString(),
                                    in.value(QStringLiteral("v_BillNo")).toString(),
                                    in.value(QStringLiteral("V_SettNo")).toString(),
                                    in.value(QStringLiteral("v_billdate")).toString(),
                                    in.value(QStringLiteral("exchange")).toString());
        return QVariant();
    });
    // The derivative bill of a ledger entry (client ledger; inputs as the window's members).
    kit::registerOpener(QStringLiteral("clfinled_MTMEXP"), [](QWidget* parent, const QVariantMap& in) {
        clfinled_MTMEXP::showBill(parent, in.value(QStringLiteral("v_client")).toString(),
                                  in.value(QStringLiteral("v_BillNo")).toString(),
                                  in.value(QStringLiteral("v_billdate")).toString(),
                                  in.value(QStringLiteral("exchange")).toString());
        return QVariant();
    });
    // The bill of a client ledger's "NFO" entry, rebuilt from its ledger entries of the value date.
    kit::registerOpener(QLatin1String(ledgers::kNfoBillOpener), [](QWidget* parent, const QVariantMap& in) {
        bills::viewPrepared(parent,
                            bills::ledgerNfoBill(in.value(QStringLiteral("v_BillNo")).toString(),
                                                 in.value(QStringLiteral("v_billdate")).toString(),
                                                 in.value(QStringLiteral("v_client")).toString()),
                            QStringLiteral("Daily MTM Bills "));
        return QVariant();
    });
    // The combined client ledger, opened by the client ledger's hidden "CAP".
    registerWindow<ClFinLed_New_Cap>(QStringLiteral("ClFinLed_New_Cap"));
    // The day summary, which no menu item opens.
    kit::registerOpener(QStringLiteral("DaySummFrm"), [](QWidget* parent, const QVariantMap&) {
        DaySummFrm::open(parent);
        return QVariant();
    });
    // The whole rebuild of the trade summary table, which no menu item opens.
    kit::registerOpener(QStringLiteral("Summ_TableCr"), [](QWidget* parent, const QVariantMap&) {
        Summ_TableCr::open(parent);
        return QVariant();
    });
    // The trade keys the summary table lacks (the net position window's menu).
    kit::registerOpener(QStringLiteral("FOTRNMAST_SUMM_RECO"), [](QWidget* parent, const QVariantMap&) {
        FOTRNMAST_SUMM_RECO::open(parent);
        return QVariant();
    });
    // Brokerage engine: the lot-size window the trade import opens by name (inputs tradeDate and
    // exchange; the answer is whether the import goes on).
    kit::registerOpener(QStringLiteral("LotSizeEntry"), [](QWidget* parent, const QVariantMap& in) {
        return QVariant(LotSizeEntry::ask(parent, in.value(QStringLiteral("tradeDate")).toDate(),
                                          in.value(QStringLiteral("exchange")).toString()));
    });
    // The scheme clients' brokerage run, from the recalculation window's "Adhoc Brok Calculate".
    kit::registerOpener(QStringLiteral("Lotbrokcal"), [](QWidget* parent, const QVariantMap&) {
        Lotbrokcal::open(parent);
        return QVariant();
    });
    // The capital-market order charge, which no menu opens.
    kit::registerOpener(QStringLiteral("BrokADhoc"), [](QWidget* parent, const QVariantMap&) {
        BrokADhoc::open(parent);
        return QVariant();
    });
    // The plan-wise brokerage and the commodity margin master, which no menu opens.
    registerWindow<planbrk>(QStringLiteral("planbrk"));
    registerWindow<mgrtrnfee>(QStringLiteral("mgrtrnfee"));
    // Brokerage engine: the day's brokerage the BSE trade import runs inside its own transaction
    // (inputs exchange and tradeDate; the answer is the clients left without brokerage).
    kit::registerOpener(trades::kDayBrokerage, [](QWidget*, const QVariantMap& in) {
        return QVariant(brokerage::brokerageOfDay(in.value(QStringLiteral("exchange")).toString(), in.value(QStringLiteral("tradeDate")).toDate()));
    });
    // Brokerage at import of the other trade-file layouts (inputs table, tradeDate, exchange; the
    // answer is the number of clients priced).
    kit::registerOpener(trades::kImportBrokerage, [](QWidget*, const QVariantMap& in) {
        return QVariant(brokerage::CalcImportBrokerage(in.value(QStringLiteral("table")).toString(), in.value(QStringLiteral("tradeDate")).toDate(),
                                                       in.value(QStringLiteral("exchange")).toString()));
    });
    // The day's trade summary rebuilt after the transaction deletion, inside its transaction.
    kit::registerOpener(trades::utilities::kTradeSummaryRebuild, [](QWidget*, const QVariantMap& in) {
        brokerage::rebuildTradeSummary(brokerage::SummaryOf::Recalculation, in.value(QStringLiteral("tradeDate")).toDate(),
                                       in.value(QStringLiteral("exchange")).toString());
        return QVariant();
    });
    // The symbol picker (the daily trade check list; input v_instype, the type to list).
    kit::registerOpener(QStringLiteral("symbolhelp"), [](QWidget* parent, const QVariantMap& in) {
        const auto choice = symbolhelp::pick(parent, in.value(QStringLiteral("v_instype")).toString());
        if (!choice) return QVariant();
        return QVariant(QVariantMap{{QStringLiteral("v_instype"), choice->instrumentType},
                                    {QStringLiteral("V_symbol"), choice->symbol}});
    });
    // Securities collateral: the scrip list (input "modeless" for a look-up) and the windows the
    // main window's commands show, which no menu item opens.
    kit::registerOpener(QStringLiteral("frmscriphelp"), &frmscriphelp::pick);
    registerWindow<SCRIPMAIN>(QStringLiteral("SCRIPMAIN"));
    registerWindow<Secdeposentry>(QStringLiteral("Secdeposentry"));
    registerWindow<ScripMerge>(QStringLiteral("ScripMerge"));
    registerWindow<FltEdit>(QStringLiteral("FltEdit"));
    registerWindow<DPMTrf>(QStringLiteral("DPMTrf"));
    registerWindow<SecPriceImp>(QStringLiteral("SecPriceImp"));
    registerWindow<SecPriceEdit>(QStringLiteral("SecPriceEdit"));
    registerWindow<Secvalue>(QStringLiteral("Secvalue"));
    // Opened by nothing: in the table only.
    registerWindow<FrmClosingPrice>(QStringLiteral("FrmClosingPrice"));
    registerWindow<secvalrep>(QStringLiteral("secvalrep"));
    // Depository files: the CDSL statement and the sheet import (the stock position window's
    // "CDSL Holding File" and "Import File"), and the beneficiary file import no menu item opens.
    registerWindow<FrmTransactionFile_CDSL>(QStringLiteral("FrmTransactionFile_CDSL"));
    registerWindow<MFFileImp>(QStringLiteral("MFFileImp"));
    registerWindow<FrmTransactionFile>(QStringLiteral("FrmTransactionFile"));
    // The SLB stock position and the pledge management, which no menu opens; the POA holdings of one
    // client (inputs client, DP_LINK, DPC_LINK, nseSettlement, bseSettlement, leaveOutIlliquid).
    registerWindow<Sp_detail>(QStringLiteral("Sp_detail"));
    registerWindow<FrmPledgeManagement>(QStringLiteral("FrmPledgeManagement"));
    kit::registerOpener(QStringLiteral("DPPOA_detail"), [](QWidget* parent, const QVariantMap& in) {
        DPPOA_detail::open(parent, in);
        return QVariant();
    });
    // The incremental branch export, which no menu item opens.
    registerWindow<webupd>(QStringLiteral("webupd"));
    // The branch text files, which no menu item opens either.
    registerWindow<BatchExport>(QStringLiteral("BatchExport"));
    // Files for outside systems, which no menu item opens; the client profile export is the
    // client master's (modal).
    registerWindow<PositionExp>(QStringLiteral("PositionExp"));
    registerWindow<tessal_holdexp>(QStringLiteral("tessal_holdexp"));
    registerWindow<Tessal_MTM_EXP>(QStringLiteral("Tessal_MTM_EXP"));
    registerWindow<PositionExpSpan>(QStringLiteral("PositionExpSpan"));
    registerWindow<FT_Export>(QStringLiteral("FT_Export"));
    registerWindow<FinExp>(QStringLiteral("FinExp"));
    registerWindow<FinExport>(QStringLiteral("FinExport"));
    registerWindow<DepositExp>(QStringLiteral("DepositExp"));
    registerWindow<UseridDetailExport>(QStringLiteral("UseridDetailExport"));
    registerWindow<CLNTEXP_EHAS>(QStringLiteral("CLNTEXP_EHAS"));
    // The SOTD tally's export is opened with the program its type belongs to.
    kit::registerOpener(QStringLiteral("OpenAndExporeFile"), [](QWidget*, const QVariantMap& in) {
        Main::OpenAndExporeFile(in.value(QStringLiteral("path")).toString());
        return QVariant(true);
    });
    // The report footers ("Parameters", "Report Message").
    kit::registerOpener(QStringLiteral("ReportMsg"), [](QWidget* parent, const QVariantMap&) {
        ReportMsg::open(parent);
        return QVariant();
    });
    // Accounts windows no menu opens.
    registerPicker<acgrouphelp>(QStringLiteral("acgrouphelp"));
    registerWindow<CreateUpdateBal>(QStringLiteral("CreateUpdateBal"));
    registerWindow<DayBookfrm>(QStringLiteral("DayBookfrm"));
    registerWindow<AgeDCListFrm2>(QStringLiteral("AgeDCListFrm2"));
    // The custodian contract-note window, which no menu opens.
    registerWindow<Frmcustcontnote>(QStringLiteral("Frmcustcontnote"));
    // Turnover, brokerage and register reports no menu opens.
    registerWindow<turnbrokco>(QStringLiteral("turnbrokco"));
    registerWindow<Trade_Detail_FO>(QStringLiteral("Trade_Detail_FO"));
    registerWindow<intercommfo>(QStringLiteral("intercommfo"));
    registerWindow<Cust_ChrgFO>(QStringLiteral("Cust_ChrgFO"));
    registerWindow<TrxnRegFoFrm>(QStringLiteral("TrxnRegFoFrm"));
    // Client master.
    kit::registerOpener(QStringLiteral("Clntsec"), [](QWidget* parent, const QVariantMap&) {
        Clntsec::open(parent);
        return QVariant();
    });
    // The client transfer to the segment databases and their registry (modal).
    kit::registerOpener(QStringLiteral("DBMASTER"), [](QWidget* parent, const QVariantMap&) {
        DBMASTER::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("FRMCLIENTTRANS"), [](QWidget* parent, const QVariantMap&) {
        FRMCLIENTTRANS::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("brokslab"), [](QWidget* parent, const QVariantMap& in) {
        brokslab::openForClient(parent, in.value(QStringLiteral("Text1")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("BrokmstNew"), [](QWidget* parent, const QVariantMap& in) {
        const QString code = in.value(QStringLiteral("Text1")).toString();
        if (code.isEmpty()) BrokmstNew::open(parent);
        else BrokmstNew::openForClient(parent, code, in.value(QStringLiteral("Text2")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("Adhocmst"), [](QWidget* parent, const QVariantMap&) {
        Adhocmst::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("Schememst"), [](QWidget* parent, const QVariantMap& in) {
        Schememst::open(parent, in.value(QStringLiteral("clntcode")).toString());
        return QVariant();
    });
    // The client master on a client, modally (trade entry and editing).
    kit::registerOpener(QStringLiteral("CLNTMST"), [](QWidget* parent, const QVariantMap& in) {
        CLNTMST::openOnClient(parent, in.value(QStringLiteral("code")).toString());
        return QVariant();
    });
    // The client master's pick lists and satellites; a pick list hands back its public fields.
    kit::registerOpener(QStringLiteral("clienthelp"), &clienthelp::pick);
    kit::registerOpener(QStringLiteral("ClientHelpNew"), &ClientHelpNew::pick);
    kit::registerOpener(QStringLiteral("groupclntmsthelp"), &groupclntmsthelp::pick);
    kit::registerOpener(QStringLiteral("StateHelp"), &StateHelp::pick);
    kit::registerOpener(QStringLiteral("BankMasterHelp"), &BankMasterHelp::pick);
    kit::registerOpener(QStringLiteral("dpclienthelp"), &dpclienthelp::pick);
    kit::registerOpener(QStringLiteral("subclienthelp"), &subclienthelp::pick);
    kit::registerOpener(QStringLiteral("copyadd"), &copyadd::pick);
    kit::registerOpener(QStringLiteral("acfixes"), [](QWidget* parent, const QVariantMap&) {
        acfixes::openModal(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("CLNTMST_Taxes"), [](QWidget* parent, const QVariantMap&) {
        CLNTMST_Taxes::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("CLNTMST_CUST"), [](QWidget* parent, const QVariantMap& in) {
        CLNTMST_CUST::openFor(parent, in.value(QStringLiteral("PAR_CODE")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("clntmst_printtag"), [](QWidget* parent, const QVariantMap& in) {
        clntmst_printtag::openFor(parent, in.value(QStringLiteral("v_clientcode")).toString());
        return QVariant();
    });
    // The client utilities: status updation (the client master's menu) and those no menu opens.
    registerWindow<FrmAcStatusUpdate>(QStringLiteral("FrmAcStatusUpdate"));
    registerWindow<CLNTMST_PENDING>(QStringLiteral("CLNTMST_PENDING"));
    registerWindow<clntmstprint>(QStringLiteral("clntmstprint"));
    registerWindow<CLNTMST_CHECK>(QStringLiteral("CLNTMST_CHECK"));
    registerWindow<ClientList_Ins_Frm>(QStringLiteral("ClientList_Ins_Frm"));
    registerWindow<ClientMerg>(QStringLiteral("ClientMerg"));
    registerWindow<Name_Split>(QStringLiteral("Name_Split"));
    registerWindow<ClList>(QStringLiteral("ClList"));
    kit::registerOpener(QStringLiteral("bfoclntmst"), [](QWidget* parent, const QVariantMap& in) {
        bfoclntmst::openFor(parent, in.value(QStringLiteral("table"), QStringLiteral("PARTYMST")).toString(),
                            in.value(QStringLiteral("clntcode")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("clntmst_man"), [](QWidget* parent, const QVariantMap&) {
        clntmst_man::open(parent);
        return QVariant();
    });
    // Close-out trades (from the trade edit window) and the trade utilities the branch-id and the
    // expiry-update windows open.
    kit::registerOpener(QStringLiteral("CloseOutTrade"), [](QWidget* parent, const QVariantMap&) {
        CloseOutTrade::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("reverse_code"), [](QWidget* parent, const QVariantMap&) {
        reverse_code::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("dup"), [](QWidget* parent, const QVariantMap&) {
        dup::open(parent);
        return QVariant();
    });
    // Account postings: the STT posting against the bank, which no menu leads to.
    kit::registerOpener(QStringLiteral("FOSTTPOST_BANK"), [](QWidget* parent, const QVariantMap&) {
        FOSTTPOST_BANK::open(parent);
        return QVariant();
    });
    // SLB confirmation memo: its menu "Parameter".
    kit::registerOpener(QStringLiteral("ContPARA"), [](QWidget* parent, const QVariantMap&) {
        ContPARA::open(parent);
        return QVariant();
    });
    // Margin posting: the windows no menu opens.
    kit::registerOpener(QStringLiteral("marpos"), [](QWidget* parent, const QVariantMap&) {
        marpos::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("Expo_Post"), [](QWidget* parent, const QVariantMap&) {
        Expo_Post::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("ShortPenal"), [](QWidget* parent, const QVariantMap&) {
        ShortPenal::open(parent);
        return QVariant();
    });
    // Margin reports no menu opens (input: the symbol of the client margin detail).
    kit::registerOpener(QStringLiteral("clmargdet"), [](QWidget* parent, const QVariantMap& in) {
        clmargdet::open(parent, in.value(QStringLiteral("symbol")).toString());
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("Margin_Frm"), [](QWidget* parent, const QVariantMap&) {
        Margin_Frm::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("commarg"), [](QWidget* parent, const QVariantMap&) {
        commarg::open(parent);
        return QVariant();
    });
    // Text contract notes: the windows no menu opens.
    kit::registerOpener(QStringLiteral("contfo"), [](QWidget* parent, const QVariantMap&) {
        contfo::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("contgen"), [](QWidget* parent, const QVariantMap&) {
        contgen::open(parent);
        return QVariant();
    });
    kit::registerOpener(QStringLiteral("Contfo_Cust"), [](QWidget* parent, const QVariantMap&) {
        Contfo_Cust::open(parent);
        return QVariant();
    });
    // Digital mailing: the windows no menu opens.
    registerWindow<frmsendmail>(QStringLiteral("frmsendmail"));
    registerWindow<FrmMailSetting>(QStringLiteral("FrmMailSetting"));
    registerWindow<smtpserver>(QStringLiteral("smtpserver"));
    registerWindow<FrmBouncmail>(QStringLiteral("FrmBouncmail"));
    registerWindow<frmcontlog>(QStringLiteral("frmcontlog"));
    registerWindow<FrmBounceLog>(QStringLiteral("FrmBounceLog"));
}

}  // namespace app
