/*
 * Describes the parameter window's fields as data, one table entry for each field, instead of code
 * for each control. An entry ties a control's object name to its caption, its database column and
 * row set, how it is shown, checked and saved, and where it sits on the tabs. paramFields() builds
 * the table once and hands out the same one afterwards, and paramField() searches it by object
 * name. shownCaption() turns a stored caption, written for a label, into plain text. Nothing here
 * touches a control or the database; changing a field's behaviour within the existing kinds and
 * rules means changing its entry.
 */
#include "params/param_fields.h"

#include "common/balance_formula.h"

namespace params {

// Set once while this unit's globals are initialised, then taken into the TxtFORMULA entry as the
// text shown for a null column when paramFields() first runs. The first call must therefore come
// after that initialisation, not from a global initialiser in another unit, which could run
// earlier: the table is never rebuilt and would keep whatever was here at that moment.
// TxtPCR_FORMULA, the next place in the same block of tab 2, has no such text and shows a null as
// empty.
const QString kDefaultFormula = common::defaultBalanceFormula();

// The table is a function-local static, built on the first call, even with several threads, and
// kept until the program ends, so references into it stay valid. Entries are positional: swapping
// two neighbouring texts, such as caption and column, still compiles. Number entries carry two
// more values after the place, 14 and 4 for TxtSTAXPER; the other kinds leave them out. The text
// for a null column and the save default are separate: CmbMINBROKBILL has Y for both, CmbTRFMAIN
// has Y for null but N as save default, and TxtCONTLINE has 35 for null and no save default.
const std::vector<ParamField>& paramFields() {
    // object, caption, column, row, kind, items, null shows, check, save, save default, max length,
    // tab, side, place
    static const std::vector<ParamField> fields = {
        {"DtFINYRFROM", "FA Year From", "FINYRFROM", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 1, QLatin1Char('L'), 1},
        {"DtFINYRTO", "FA Year To", "FINYRTO", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 1, QLatin1Char('L'), 2},
        {"TxtSTAXCD", "Service Tax Chargeable Code", "STAXCD", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::AccountAsTyped, SaveRule::Text, "", 10, 1, QLatin1Char('L'), 3},
        {"TxtSTAXPAY", "Service Tax Payable Code", "STAXPAY", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 10, 1, QLatin1Char('L'), 4},
        {"TxtSTAXPER", "Service Tax %(New)", "STAXPER", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::LeadingNumber, "", 0, 1, QLatin1Char('L'), 5, 14, 4},
        {"DtSTAXFORCEDATE", "Service Tax Force Date(New)", "STAXFORCEDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 1, QLatin1Char('L'), 6},
        {"TxtSTAXPER8", "Service Tax %(Old)", "STAXPER8", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::LeadingNumber, "", 0, 1, QLatin1Char('L'), 7, 14, 4},
        {"DtSTAXFORCEDATE8", "Service Tax Force Date(Old)", "STAXFORCEDATE8", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 1, QLatin1Char('L'), 8},
        {"TxtNSETRDID", "NSE Trade ID", "NSETRDID", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 5, 1, QLatin1Char('L'), 9},
        {"TxtNSETAXCD", "TurnOver Tax Control A/c", "NSETAXCD", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 6, 1, QLatin1Char('L'), 10},
        {"TxtPHNOS", "Phone Nos.", "PHNOS", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 40, 1, QLatin1Char('R'), 1},
        {"TxtSUBJECT", "Juridiction", "SUBJECT", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 1, QLatin1Char('R'), 2},
        {"TxtFOLDERS", "Data Folder", "FOLDERS", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 1, QLatin1Char('R'), 3},
        {"TxtFOLDERS_FO", "Path Folder For F&&O", "FOLDERS_FO", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 12},
        {"TxtSTAMPDUTYNARR", "StampDuty Narration", "STAMPDUTYNARR", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 30, 1, QLatin1Char('R'), 4},
        {"CmbSTAMPDUTYONPREM", "Exclude Stampduty From Strike Price", "STAMPDUTYONPREM", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('R'), 5},
        {"TxtSTAMPDUTYCONTROL", "StampDuty Control A/c", "STAMPDUTYCONTROL", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 6, 1, QLatin1Char('R'), 6},
        {"TxtFOBROKPAYCODE", "Brok Payable A/c Code", "FOBROKPAYCODE", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 10, 1, QLatin1Char('R'), 9},
        {"CmbBROKONAS", "Brok. On AS Trades", "BROKONAS", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('R'), 10},
        {"DtFOCONTINITDATE", "Contract Initialization Date", "FOCONTINITDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 1, QLatin1Char('R'), 11},
        {"CmbTRFMAIN", "Direct Transfer To MAIN", "TRFMAIN", RowSet::Para, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('L'), 11},
        {"CmbFOSTAMPDUTYROUND", "StampDuty Round", "FOSTAMPDUTYROUND", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('R'), 8},
        {"CmbVOUCHERFLAG", "Voucher Verify/Release", "VOUCHERFLAG", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('L'), 12},
        {"CmbDIFFSTAXCONTROL_FO", "Different Stax Control A/c", "DIFFSTAXCONTROL_FO", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('R'), 13},
        {"CmbMEMBERFLAG", "Active as CM(Y/N)", "MEMBERFLAG", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 2, QLatin1Char('L'), 1},
        {"TxtFOCMID", "Clg. Member Code(NSE)", "FOCMID", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 10, 2, QLatin1Char('L'), 2},
        {"TxtFOCLGBANK", "Clg. Bank for F&&O (NSE)", "FOCLGBANK", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 10, 2, QLatin1Char('L'), 3},
        {"TxtFOSEBIREGNNO", "NSE F&&O Sebi Regn. No.", "FOSEBIREGNNO", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 15, 2, QLatin1Char('L'), 4},
        {"TxtBFOSEBIREGNO", "BSE F&&O Sebi Regn. No.", "BFOSEBIREGNO", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 15, 2, QLatin1Char('L'), 5},
        {"CmbEXPIRYBILLING", "Expiry Billing System(Y/N)", "EXPIRYBILLING", RowSet::Para, FieldKind::List, {"Y", "N"}, "", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 2, QLatin1Char('L'), 6},
        {"DtEXPIRYBILLINGSTARTDATE", "Expiry Billign Start Date", "EXPIRYBILLINGSTARTDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 2, QLatin1Char('L'), 7},
        {"TxtFOTMBROKCODE", "TM Charges A/c Code", "FOTMBROKCODE", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 0, 2, QLatin1Char('L'), 8},
        {"CmbFUTMONTHLYBILL", "Periodic Billing(Y/N)", "FUTMONTHLYBILL", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 2, QLatin1Char('L'), 9},
        {"DtOPTION_TAX_EFFDATE", "Trxn. Tax Applied on Premium Effective Date", "OPTION_TAX_EFFDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 2, QLatin1Char('L'), 10},
        {"CmbFOCLOSFROMCAPMKT", "Clos. Price from Cap. Mkt.", "FOCLOSFROMCAPMKT", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 2, QLatin1Char('R'), 1},
        {"TxtFOMTMCODE", "MTM Control A/c Code", "FOMTMCODE", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 10, 2, QLatin1Char('R'), 2},
        {"TxtFOBROKACCOUNT", "Brokerage A/c Code(Charge)", "FOBROKACCOUNT", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::Account, SaveRule::Text, "", 6, 2, QLatin1Char('R'), 3},
        {"TxtBROKNARR", "Brok. A/c Creation Narration", "BROKNARR", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 35, 2, QLatin1Char('R'), 4},
        {"TxtFONSETAX", "NSE Tax (F&&O)", "FONSETAX", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('R'), 5, 14, 9},
        {"CmbFASTSIGNFILES", "Fast Sign File Naming Conventions", "FASTSIGNFILES", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 2, QLatin1Char('R'), 6},
        {"DtFODATELOCKNEW", "Data Lock By Date", "FODATELOCKNEW", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 2, QLatin1Char('R'), 7},
        {"CmbFOSTAMPDUTYTYPE", "StampDuty Calculation Type", "FOSTAMPDUTYTYPE", RowSet::Para, FieldKind::EditList, {"N", "M"}, "N", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('R'), 8},
        {"TxtFORMULA", "Calculating Bal", "FORMULA", RowSet::Para, FieldKind::Text, {}, kDefaultFormula, FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('B'), 1},
        {"TxtPCR_FORMULA", "", "PCR_FORMULA", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('B'), 2},
        {"TxtSHORTCONTROLCD", "ShortFall Control Code", "SHORTCONTROLCD", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::UpperCase, SaveRule::Text, "", 0, 3, QLatin1Char('R'), 12},
        {"TxtSECMARGINCONTROLFO", "Security Margin Control A/c", "SECMARGINCONTROLFO", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 1},
        {"TxtSECCONTROL", "Sec. Value Control Code", "SECCONTROL", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 11},
        {"CmbVOUCHERFLAG2", "Voucher Release System", "VOUCHERFLAG", RowSet::Para, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::NotSaved, "N", 0, 3, QLatin1Char('R'), 1},
        {"CmbMARGINACCOUNTMANDATORY", "Margin A/c Opening Mandatory", "MARGINACCOUNTMANDATORY", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 3, QLatin1Char('L'), 2},
        {"TxtFOMAPIN", "Mapin ID", "FOMAPIN", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 10, 3, QLatin1Char('R'), 3},
        {"CmbBROK_STRIKEPREM", "Brok Applied (Strikeprice+Prem.)", "BROK_STRIKEPREM", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 3, QLatin1Char('R'), 2},
        {"TxtOPTION_TAX_PER", "Trx Tax Applied on Premium%", "OPTION_TAX_PER", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('L'), 11, 14, 8},
        {"TxtMTMDAYS", "Posting Interval(0/1)", "MTMDAYS", RowSet::Para, FieldKind::Number, {}, "0", FieldCheck::Interval01, SaveRule::EmptyAs, "0", 0, 3, QLatin1Char('L'), 3, 1, 0},
        {"TxtPENALITYDAYS", "Posting of ShortFall Penality Interval (2/3)", "PENALITYDAYS", RowSet::Para, FieldKind::Number, {}, "2", FieldCheck::Interval23, SaveRule::EmptyAs, "2", 0, 3, QLatin1Char('L'), 10, 1, 0},
        {"CmbSTTCALIMP", "STT Calculation(C)/Import(I)", "STTCALIMP", RowSet::Para, FieldKind::List, {"C", "I"}, "C", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('R'), 4},
        {"DtPREM_STRIKE_APPDATE", "Option Brokerage Change Applied Date", "PREM_STRIKE_APPDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 3, QLatin1Char('L'), 4},
        {"DtFOSTTONBILLEFFECTDATE", "STT On Bill Applied Date", "FOSTTONBILLEFFECTDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 3, QLatin1Char('R'), 5},
        {"DtFOSTAMPONBILLEFFECTDATE", "StampDuty on Bill App. Date", "FOSTAMPONBILLEFFECTDATE", RowSet::Para, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 1, QLatin1Char('R'), 7},
        {"TxtFOSTTCONTROLACCOUNT", "STT Control Account", "FOSTTCONTROLACCOUNT", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 6, 3, QLatin1Char('R'), 6},
        {"CmbTURNTAXONEXP", "Trx Tax Applied on Expiry Trades", "TURNTAXONEXP", RowSet::Para, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('R'), 9},
        {"CmbMINBROKBILL", "Min Brok On Individual Bill", "MINBROKBILL", RowSet::Para, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::EmptyAs, "Y", 0, 1, QLatin1Char('R'), 12},
        {"TxtACTIVETRNXTAX", "Active Trnx Tax", "ACTIVETRNXTAX", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('L'), 12, 14, 6},
        {"TxtPASSIVETRNXTAX", "Passive Trnx Tax", "PASSIVETRNXTAX", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 2, QLatin1Char('R'), 11, 14, 6},
        {"CmbACTIVEAPPLY", "Apply Active/Passive Trnx Tax", "ACTIVEAPPLY", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 2, QLatin1Char('R'), 10},
        {"TxtDEFAULTEXCHANGE", "Default Exchange", "DEFAULTEXCHANGE", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 6, 1, QLatin1Char('L'), 13},
        {"CmbFOPOSTINGPARAMETER", "Check Taxes During Billing", "FOPOSTINGPARAMETER", RowSet::Para, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 1, QLatin1Char('L'), 14},
        {"CmbMINSTAMPBILL", "Min Stamp Bill", "MINSTAMPBILL", RowSet::Para, FieldKind::List, {"N", "Y"}, "N", FieldCheck::None, SaveRule::EmptyAs, "N", 0, 3, QLatin1Char('R'), 13},
        {"CmbMEMBER", "Member", "MEMBER", RowSet::Para, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::EmptyAs, "Y", 0, 3, QLatin1Char('R'), 14},
        {"TxtMULTI_CLIENT", "Multi Client Code", "MULTI_CLIENT", RowSet::Para, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('B'), 1},
        {"TxtTURNTAX_OPTIDX", "BFO Turn Tax (OPTIDX)", "TURNTAX_OPTIDX", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 4, QLatin1Char('L'), 2, 14, 9},
        {"TxtTURNTAX_FUTIDX", "BFO Turn Tax (FUTIDX)", "TURNTAX_FUTIDX", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 4, QLatin1Char('L'), 1, 14, 9},
        {"TxtTURNTAX_OPTSTK", "BFO Turn Tax (OPTSTK)", "TURNTAX_OPTSTK", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 4, QLatin1Char('R'), 2, 14, 9},
        {"TxtTURNTAX_FUTSTK", "BFO Turn Tax (FUTSTK)", "TURNTAX_FUTSTK", RowSet::Para, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 4, QLatin1Char('R'), 1, 14, 9},
        {"TxtGEMARGINPER", "G.E. Margin %", "GEMARGINPER", RowSet::Parameters, FieldKind::Number, {}, "", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 6, 14, 2},
        {"CmbSTTPAYENABLEFO", "STT Pay Enable", "STTPAYENABLEFO", RowSet::Parameters, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('R'), 8},
        {"CmbFO_NETRATERND", "NetRate Round Off", "FO_NETRATERND", RowSet::Parameters, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('R'), 11},
        {"TxtCONTLINE", "Lines/Page for Contract Note", "CONTLINE", RowSet::Parameters, FieldKind::Number, {}, "35", FieldCheck::None, SaveRule::LeadingOrZero, "", 0, 3, QLatin1Char('L'), 7, 2, 0},
        {"DtOPTSTTCHANGEDATE", "New STT Date(Option)", "OPTSTTCHANGEDATE", RowSet::Parameters, FieldKind::Date, {}, "", FieldCheck::Date, SaveRule::Date, "", 10, 3, QLatin1Char('R'), 9},
        {"CmbSTAMPONEXP", "Stampduty on Expiry Trades", "STAMPONEXP", RowSet::Parameters, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 8},
        {"TxtOPTMTMCONTROLAC", "Option MTM Control A/c", "OPTMTMCONTROLAC", RowSet::Parameters, FieldKind::Text, {}, "", FieldCheck::UpperCase, SaveRule::Text, "", 10, 3, QLatin1Char('R'), 10},
        {"CmbFONEWSECURITY", "New Security System", "FONEWSECURITY", RowSet::Parameters, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 9},
        {"CmbVALDATEINFIN", "Value Date in Financial", "VALDATEINFIN", RowSet::Parameters, FieldKind::List, {"Y", "N"}, "Y", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('L'), 5},
        {"TxtINTTCAL_NARR", "Interest Calculation Narration", "INTTCAL_NARR", RowSet::Parameters, FieldKind::Text, {}, "", FieldCheck::None, SaveRule::Text, "", 50, 3, QLatin1Char('L'), 13},
        {"CmbFOSTTROUND", "STT Round Off", "FOSTTROUND", RowSet::Parameters, FieldKind::List, {"Y", "N"}, "N", FieldCheck::None, SaveRule::Text, "", 0, 3, QLatin1Char('R'), 7},
    };
    // Rules the entries keep, for whoever adds one. The object name is unique, but the column need
    // not be: CmbVOUCHERFLAG and CmbVOUCHERFLAG2 both show VOUCHERFLAG, and the second is
    // NotSaved, so only one of them writes it. Tab, side and place together are unique and do not
    // follow the table order: TxtFOLDERS_FO stands among tab 1 entries yet sits on tab 3, side L,
    // place 12. Date entries use the Date check, the Date save rule and length 10, the length of
    // dd-MM-yyyy. EmptyAs entries name a save default.
    return fields;
}

// Finds an entry by scanning the table from the start and comparing the whole object name, case
// included. The key is the object, not the column: "CmbVOUCHERFLAG2" finds the entry that is not
// saved, while "VOUCHERFLAG" finds nothing, since that column belongs to two entries and could not
// tell them apart. The pointer refers into the shared table, so the caller must not delete it and
// may keep it as long as the program runs.
const ParamField* paramField(const QString& object) {
    // The loop variable has to stay a reference: the address returned is then that of the table's
    // own element. With a copy it would point at a local that is gone once the function returns.
    for (const ParamField& f : paramFields())
        if (f.object == object) return &f;
    // An unknown name, an empty one or one in other letter case ends here, so a caller must test
    // the pointer before using it unless the name came from the table itself.
    return nullptr;
}

// Captions are stored with "&&" because Qt labels and buttons take a single "&" as the mark of a
// shortcut letter and draw "&&" as one ampersand. Text that is not read that way, such as a
// message, would show both, so it should use this form: "Path Folder For F&&O" becomes "Path
// Folder For F&O". A caption without "&&" comes back unchanged, and the empty caption of
// TxtPCR_FORMULA stays empty, so a message built on it would name no field.
QString shownCaption(const ParamField& field) {
    // A copy is needed because replace() changes the string it is called on, and the entry belongs
    // to the shared constant table, whose captions must keep their doubled form for the labels.
    QString caption = field.caption;
    // Each pair is replaced once, from left to right, and the result is not scanned again, so four
    // ampersands in a row would become two. A lone "&" is left as it stands.
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace params
