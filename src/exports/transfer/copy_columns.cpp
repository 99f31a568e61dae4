/*
 * Holds, as data, which columns and tables each segment copy writes and where each value comes
 * from. The copies in the transfer code walk these lists: Value tells clientValue how to fill a
 * client column, Setting tells writeSettings how to fill a settings column, and the satellite
 * tables name the rows that follow the client. Commodity, currency and spot each pack their lists
 * into one SegmentCopy, with spot and the currency settings derived from the commodity lists.
 * Lists inside functions are built on first use and returned by reference, so callers share one
 * unchanging instance.
 */
#include "exports/transfer/copy_columns.h"

#include <string>

namespace transfer {

namespace {

// Columns copied under their own names.
std::vector<ClientColumn> copied(std::initializer_list<const char*> names) {
    std::vector<ClientColumn> out;
    // Only the target name is given; with no source name set, clientValue reads the column of the
    // same name.
    for (const char* n : names) out.push_back({n});
    return out;
}

// own is taken by value, so it can be extended and returned without touching the caller's list.
// Its entries come first and duplicates are not removed, so a column must stand in one of the two
// lists only.
std::vector<ClientColumn> joined(std::vector<ClientColumn> own, const std::vector<ClientColumn>& rest) {
    own.insert(own.end(), rest.begin(), rest.end());
    return own;
}

}  // namespace

// Names must be in upper case, because iSColumnExist compares them with upper(column_name); a
// lower-case entry would look missing each time. The list order is the order in which
// AddPartyColumns passes them on.
const std::vector<PartyColumn>& partyColumns() {
    static const std::vector<PartyColumn> columns{
        {"BENFCODE", "varchar(6)"},        {"BROK_STRIKEPREM", "varchar(1)"}, {"BUYCHG", "numeric(22)"},
        {"CAPBROKUPTODEC", "numeric(22)"}, {"CATG", "varchar(7)"},            {"CITY", "varchar(20)"},
        {"COMLINKCODE", "varchar(6)"},     {"CONTRACT_TYPE", "varchar(7)"},   {"CPCODE", "varchar(35)"},
        {"CUST_STTYN", "varchar(1)"},      {"DEALER", "varchar(6)"},          {"DEMINPCR", "varchar(1)"},
        {"DOB", "date"},                   {"EXPFLAG", "varchar(1)"},         {"EXPFLAGBSE", "varchar(1)"},
        {"FDMARGINCODE", "varchar(6)"},    {"FOACTIVEFLAG", "varchar(1)"},    {"FOSTAMPDUTYPER", "numeric(22)"},
        {"MOBILENO", "varchar(20)"},       {"MOBILENOS", "varchar(15)"},      {"OPTION_TAX_PER", "numeric(22)"},
        {"PAYOUTPREF", "varchar(2)"},      {"POAFLAG", "varchar(1)"},         {"SEBI_REGNO", "varchar(15)"},
        {"STAMPDUTYPER", "numeric(22)"},   {"STAMPDUTYPER_DELV", "numeric(22)"}, {"STATE", "varchar(20)"},
        {"STPDECIMAL", "numeric(22)"},     {"STPEXPORTREQ", "varchar(1)"},    {"STTCALCULATIONYN", "varchar(1)"},
        {"TURNTAXPER_BSE", "numeric(22)"}, {"WEBEXPORTCLIENT", "varchar(1)"}};
    return columns;
}

// The FO row differs from the source in one value: MARGINACCOUNT is rebuilt by the MarginAccount
// rule. PAR_CODE and INTROBY are copied as they stand, which is why foCopy can pass an empty
// prefix. ACSTATUS is not in the list, so this copy does not supply it.
const std::vector<ClientColumn>& foClientColumns() {
    static const std::vector<ClientColumn> columns = joined(
        {{"PAR_CODE"}, {"MARGINACCOUNT", Value::MarginAccount}},
        copied({"PAR_NAME",     "PAR_ADD1",         "PAR_ADD2",       "PAR_ADD3",         "PAR_ADD4",        "GURANTOR",     "CONTGENREQ",
                "MEMBER",       "SHORTNM",          "GROUPCODE",      "ITAXNO",           "GROUPCLIENT",     "DPACCOUNTNO",  "DPCODE",
                "ORDERCONF",    "MOBILENOS",        "MARGIN",         "GROUPLEVEL1",      "INTRODATE",       "EMAILNO",      "CONFIRMATIONMODE",
                "BANKACNO1",    "BANKNAME1",        "BANKADD11",      "BANKADD12",        "INTROBY",         "PHNOS",        "REMARKS",
                "EXPFLAG",      "OPERATOR",         "PINCODE",        "FOSTAX",           "FODAILYMARGINCODE", "FOMARGINAPPLIED", "ACSTATUSDATE",
                "BROKUPTODEC",  "BRANCHIND",        "PENALITY",       "FOSLABID",         "FONSETAX",        "MARGINTYPE",   "BROKSLABID",
                "FDMARGINCODE", "STKVAR",           "FOACTIVEFLAG",   "CATG",             "STAMPDUTYAPPLIED", "FOMARGIN",    "FOLINKCODE",
                "FOCONTGEN",    "PENREQUIRED",      "PENMIN",         "PENPER",           "PENLATEMIN",      "TURNBROKMIN",  "TURNBROKPER",
                "WEBEXPORTCLIENT", "TURNTAXPER",    "TURNTAXPER_BSE", "TURNTAXPERFO",     "FOINTROCOMM",     "INTROCOMM",    "PAYOUTPREF",
                "BSELINKCODE",  "CONTRACT_TYPE",    "DEMINPCR",       "SEBI_REGNO",       "CPCODE",          "STPDECIMAL",   "STPEXPORTREQ",
                "MAPIN",        "CUST_STTYN",       "COMLINKCODE",    "INTROBY2",         "INTROPER",        "INTRODL",      "STTCALCULATIONYN",
                "OPTION_TAX_PER", "BROK_STRIKEPREM", "SUBBRANCHIND",  "POAFLAG",          "DEMAPPLIED",      "STAMPAPPLY",   "DOB",
                "FOBROKFLAG",   "MOVETOFOLDERS",    "DPTYPE",         "BENFCODE",         "DEMCHARGES",      "DEMCHRGBUY",   "CONTRACT",
                "DSEMEMBER",    "CONFIRMATION",     "ALBMBROK",       "ALBMBFBROK",       "PRINTTAGS",       "FOGEMARGIN",   "NETPOS",
                "FINLGR",       "DELVFLAG",         "MIDDLENAME",     "LASTNAME",         "FIRSTNAME",       "ALTNAME"}));
    return columns;
}

// Here the code is the new one, INTROBY gets the prefix and ACSTATUS is set to Disabled, while
// MARGINACCOUNT is copied unchanged, unlike for FO. Those three special columns are kept out of
// the copied list so that none is written twice. CITY, STATE and several charge columns appear
// here but not for FO, and REMARKS and FOGEMARGIN only there.
const std::vector<ClientColumn>& bseClientColumns() {
    static const std::vector<ClientColumn> columns = joined(
        {{"PAR_CODE", Value::NewCode}, {"INTROBY", Value::Prefixed}, {"ACSTATUS", Value::Disabled}},
        copied({"PAR_NAME",       "PAR_ADD1",        "PAR_ADD2",       "PAR_ADD3",        "PAR_ADD4",       "GURANTOR",       "CONTGENREQ",
                "MEMBER",         "SHORTNM",         "GROUPCODE",      "ITAXNO",          "GROUPCLIENT",    "DPACCOUNTNO",    "DPCODE",
                "ORDERCONF",      "MOBILENOS",       "MARGIN",         "GROUPLEVEL1",     "MARGINACCOUNT",  "INTRODATE",      "EMAILNO",
                "CONFIRMATIONMODE", "BANKNAME1",     "BANKACNO1",      "BANKADD11",       "BANKADD12",      "PHNOS",          "EXPFLAG",
                "EXPFLAGBSE",     "OPERATOR",        "DPTYPE",         "DEMCHARGES",      "DEMCHRGBUY",     "PINCODE",        "CITY",
                "STATE",          "FOSTAX",          "FODAILYMARGINCODE", "FOMARGINAPPLIED", "ACSTATUSDATE", "BROKUPTODEC",    "BRANCHIND",
                "PENALITY",       "FOSLABID",        "FONSETAX",       "MARGINTYPE",      "BROKSLABID",     "FDMARGINCODE",   "STKVAR",
                "FOACTIVEFLAG",   "CATG",            "STAMPDUTYAPPLIED", "FOMARGIN",      "FOLINKCODE",     "FOCONTGEN",      "PENREQUIRED",
                "PENMIN",         "PENPER",          "PENLATEMIN",     "TURNBROKMIN",     "TURNBROKPER",    "WEBEXPORTCLIENT", "TURNTAXPER",
                "TURNTAXPER_BSE", "TURNTAXPERFO",    "FOINTROCOMM",    "INTROCOMM",       "PAYOUTPREF",     "BENFCODE",       "CONTRACT_TYPE",
                "DEMINPCR",       "SEBI_REGNO",      "CPCODE",         "STPDECIMAL",      "STPEXPORTREQ",   "MAPIN",          "CUST_STTYN",
                "COMLINKCODE",    "INTROBY2",        "INTROPER",       "INTRODL",         "STTCALCULATIONYN", "OPTION_TAX_PER", "BROK_STRIKEPREM",
                "SUBBRANCHIND",   "POAFLAG",         "SALECHG",        "BUYCHG",          "DEMAPPLIED",     "STAMPAPPLY",     "STAMPDUTYPER",
                "STAMPDUTYPER_DELV", "FOSTAMPDUTYPER", "FOSTT",        "DOB",             "CAPBROKUPTODEC", "FOBROKFLAG",     "MOVETOFOLDERS",
                "CONTRACT",       "DSEMEMBER",       "CONFIRMATION",   "ALBMBROK",        "ALBMBFBROK",     "PRINTTAGS",      "NETPOS",
                "FINLGR",         "DELVFLAG",        "MIDDLENAME",     "LASTNAME",        "FIRSTNAME",      "ALTNAME"}));
    return columns;
}

// The key column is named twice: as the key, to find the client's rows, and among the columns,
// where satellite() replaces its value with the target code. Left out of the columns, the copied
// rows would carry no client code. The satellite lists hold the addresses of these objects, so
// they must live as long as those lists.
const SatelliteTable kBankDetails{"BANKDETAILS", "CLIENTCODE", {"CLIENTCODE", "BANKACNO", "BANKNAME", "BANKADD1", "BANKADD2", "BANKADD3", "SLNO"}};
// The charge switches carry SEBITAX, STAMP and DEMATCHRG into both segments.
const SatelliteTable kStaxFile{"STAXFILE", "CLIENTCD", {"CLIENTCD", "STATION", "BROKERAGE", "STAX", "NSETAX", "SEBITAX", "STAMP", "DEMATCHRG"}};
// The client code column is CLIENTCD here and in STAXFILE, but CLIENTCODE in BANKDETAILS, so the
// key name has to be given per table.
const SatelliteTable kSubClient{"SUBCLIENT", "CLIENTCD", {"CLIENTCD", "SUBNAME", "DPCODE", "DPACNO", "DPTYPE", "ACCOUNT_TYPE"}};

// Used by both foCopy and bseCopy; a table added here goes to both segments.
const std::vector<const SatelliteTable*>& foSatellites() {
    static const std::vector<const SatelliteTable*> tables{&kBankDetails, &kStaxFile, &kSubClient};
    return tables;
}

namespace {

// The commodity client row; the spot copy leaves out the last five.
const std::vector<ClientColumn>& commodityColumns() {
    // A third field names a source column that differs from the target: DPACCOUNTNO fills
    // DPCLIENTID, DPCODE fills DPID, FOMARGINAPPLIED fills COMARGINAPPLIED and SUBBRANCHIND fills
    // BRANCHIND_SUB. Order matters at the end of the list, because spotCopy cuts by position: a
    // new column that spot should receive too belongs before ALTNAME.
    static const std::vector<ClientColumn> columns{
        {"PAR_CODE", Value::NewCode}, {"PAR_NAME"},     {"PAR_ADD1"},    {"PAR_ADD2"},       {"PAR_ADD3"},
        {"PAR_ADD4"},                 {"GURANTOR"},     {"GROUPCODE"},   {"ITAXNO"},         {"GROUPCLIENT"},
        {"DPCLIENTID", Value::Copied, "DPACCOUNTNO"},   {"DPID", Value::Copied, "DPCODE"},   {"MOBILENOS"},
        {"GROUPLEVEL1"},              {"INTRODATE"},    {"EMAILNO"},     {"BANKNAME1"},      {"BANKACNO1"},
        {"BANKADD11"},                {"BANKADD12"},    {"INTROBY", Value::Prefixed},        {"PHNOS"},
        {"STATECODE"},                {"DOB"},          {"RECORD_FILENO"}, {"PINCODE"},      {"CITY"},
        {"STATE"},                    {"ACSTATUS", Value::Disabled},     {"COMARGINAPPLIED", Value::Copied, "FOMARGINAPPLIED"},
        {"BRANCHIND"},                {"PENALITY"},     {"CATG"},        {"PENREQUIRED"},    {"INTROCOMM"},
        {"CONTRACT_TYPE"},            {"BRANCHIND_SUB", Value::Copied, "SUBBRANCHIND"},     {"CONTRACT"},
        {"ALTNAME"},                  {"PAR_ADD11"},    {"PAR_ADD21"},   {"PAR_ADD31"},      {"PAR_ADD41"}};
    return columns;
}

// One settings row per exchange is built from this list. For Default the third field is the
// ACFIXES column to read, and it must exist there or the copy throws; for Fixed it is the text to
// write. Exchange, Code, ShortName and DailyMargin take their values from writeSettings itself and
// need no third field.
const std::vector<SettingColumn> kCommoditySettings{
    {"EXCHANGE", Setting::Exchange},
    {"PARTY_CD", Setting::Code},
    {"TRANSACTIONFEEAPPLIED", Setting::Default, "TRNFEE"},
    {"REGULARMARGINAPPLIED", Setting::Default, "REGMGN"},
    {"SPECIALMARGINAPPLIED", Setting::Default, "SPLMGN"},
    {"DELIVERYMARGINAPPLIED", Setting::Default, "DELVMGN"},
    {"SHORTCODE", Setting::ShortName},
    {"STAMPDUTYAPPLIED", Setting::Default, "STAMPDTAPP"},
    {"CONTRACTGENERATE", Setting::Default, "CONTNOTE"},
    {"BROKERAGEMETHOD", Setting::Default, "BROKMETHOD"},
    {"STAXMETHOD", Setting::Default, "STAXMETHOD"},
    {"BROKUPTODECIMAL", Setting::Default, "BROKDEC"},
    {"MTMPOSTINGAPPLIED_MG13", Setting::Default, "MARGPOSTAPP"},
    {"INTROPER", Setting::Fixed, "0"},
    {"INTRATEPER", Setting::Fixed, "0"},
    {"INTMIN", Setting::Fixed, "0"},
    {"STAXTURNFLAG", Setting::Default, "STAXTRNFEE"},
    {"CL_ENABLED", Setting::Fixed, "N"},
    {"CSTT", Setting::Fixed, "Y"},
    {"UCCFLAG", Setting::Fixed, "N"},
    {"TAX1APPLIED", Setting::Default, "TAX1"},
    {"POSEXP", Setting::Fixed, "Y"},
    {"DAILYMARGINACCOUNTCODE", Setting::DailyMargin}};

// The currency settings row: the commodity row without TAX1APPLIED and POSEXP, and null where the
// commodity row writes its introducer rates, CSTT and UCCFLAG.
std::vector<SettingColumn> currencySettings() {
    std::vector<SettingColumn> out;
    // Each entry is taken by value, so clearing from below changes the currency list and leaves
    // the commodity list, which spot uses too, as it is.
    for (SettingColumn c : kCommoditySettings) {
        // Made a std::string so that == compares the text; comparing the const char pointers would
        // compare addresses.
        const std::string name = c.column;
        // Dropping these two turns the 23 commodity columns into 21.
        if (name == "TAX1APPLIED" || name == "POSEXP") continue;
        // All four are Fixed entries, for which writeSettings turns a null from into SQL NULL.
        // Doing the same to a Default entry would make it look for a column without a name and
        // throw. INTMIN and CL_ENABLED are not named here and keep "0" and "N".
        if (name == "INTROPER" || name == "INTRATEPER" || name == "CSTT" || name == "UCCFLAG") c.from = nullptr;
        out.push_back(c);
    }
    return out;
}

}  // namespace

const SegmentCopy& comCopy() {
    // Copies kCommoditySettings on the first call, so that call must come after the file-level
    // objects here have been constructed, not from the start-up code of another static object.
    // STAXFILE is not among the satellites, so the charge switches stay with FO and BSE.
    static const SegmentCopy copy{COM, "Commodity", "PARTYMST", commodityColumns(), {&kBankDetails, &kSubClient},
                                  {"PARTYMST_FIXES", "PARA", kCommoditySettings}};
    return copy;
}

const SegmentCopy& spotCopy() {
    // The lambda runs once, on the first call; it lets the column list be filled in steps while
    // the finished object stays const.
    static const SegmentCopy copy = [] {
        SegmentCopy c{SPOT, "Spot", "PARTYMST", {}, {&kBankDetails, &kSubClient}, {"PARTYMST_FIXES", "PARA", kCommoditySettings}};
        const std::vector<ClientColumn>& com = commodityColumns();
        // Cuts by count, not by name: 43 commodity columns become 38, and CONTRACT is the last one
        // kept. If the tail of the commodity list changes, the 5 has to change with it.
        c.clientColumns.assign(com.begin(), com.end() - 5);  // without ALTNAME and PAR_ADD11 to PAR_ADD41
        return c;
    }();
    return copy;
}

const SegmentCopy& currCopy() {
    // Currency has its own column list because its client table, CUPARTYMST, differs: SUBBRANCHIND
    // keeps its name, the two depository columns and ALTNAME are absent, and PRINTTAGS,
    // MOVETOFOLDERS, NETPOS and FINLGR are added. Changes to the commodity columns therefore do
    // not reach it, while changes to the commodity settings do, through currencySettings. Bank
    // details are its one satellite table. The closing true sets emptyAsNull, so blank settings
    // are stored as null here, whereas the commodity and spot copies leave that switch unset.
    static const SegmentCopy copy{
        CURR,
        "Currency",
        "CUPARTYMST",
        {{"PAR_CODE", Value::NewCode}, {"PAR_NAME"},   {"PAR_ADD1"},    {"PAR_ADD2"},   {"PAR_ADD3"},      {"PAR_ADD4"},
         {"GURANTOR"},                 {"GROUPCODE"},  {"ITAXNO"},      {"GROUPCLIENT"}, {"MOBILENOS"},    {"GROUPLEVEL1"},
         {"INTRODATE"},                {"EMAILNO"},    {"BANKNAME1"},   {"BANKACNO1"},  {"BANKADD11"},     {"BANKADD12"},
         {"INTROBY", Value::Prefixed}, {"PHNOS"},      {"STATECODE"},   {"DOB"},        {"RECORD_FILENO"}, {"PINCODE"},
         {"CITY"},                     {"STATE"},      {"ACSTATUS", Value::Disabled},  {"COMARGINAPPLIED", Value::Copied, "FOMARGINAPPLIED"},
         {"BRANCHIND"},                {"PENALITY"},   {"CATG"},        {"PENREQUIRED"}, {"INTROCOMM"},    {"CONTRACT_TYPE"},
         {"SUBBRANCHIND"},             {"CONTRACT"},   {"PRINTTAGS"},   {"MOVETOFOLDERS"}, {"NETPOS"},     {"FINLGR"},
         {"PAR_ADD11"},                {"PAR_ADD21"},  {"PAR_ADD31"},   {"PAR_ADD41"}},
        {&kBankDetails},
        {"CUPARTYMST_FIXES", "CUPARA", currencySettings(), true}};
    return copy;
}

}  // namespace transfer
