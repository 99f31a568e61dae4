/*
 * Maps client rows to window fields and back through one table, in which each row ties a column to
 * a control with its display rule, write rule and lock flag. showRow() walks the table to turn a
 * database row into form texts, and recordOf() walks it again to turn the form into columns to
 * save. Fields marked Special are skipped by both loops and handled by code after them: income,
 * segments, broker name, balances and category. The table is built once on first use and shared
 * read-only, and the remaining functions are conversions without state.
 */
#include "masters/clients/client_columns.h"

#include <QRegularExpression>

#include "common/text/date_text.h"
#include "common/text/number_text.h"

namespace clients {

namespace items {
const QStringList& yesNo() {
    static const QStringList l{"Y", "N"};
    return l;
}
// The blank choice is one space, not an empty text. Write::Text tests for empty only, so choosing
// it stores a space rather than null.
const QStringList& blankYesNo() {
    static const QStringList l{" ", "Y", "N"};
    return l;
}
const QStringList& decimals() {
    static const QStringList l{"2", "3", "4", "5", "6", "7", "8", "9"};
    return l;
}
// BSLB days are billed from their own settings rows, as SLB days are.
const QStringList& exchanges() {
    static const QStringList l{"NFO", "BFO", "MFO", "SLB", "BSLB"};
    return l;
}
// These texts are keys as well as captions: incomeItem() returns them and recordOf() looks them
// up, so a changed wording must be changed in all three places.
const QStringList& income() {
    static const QStringList l{"0-3", "3-5", "5-10", "Above 10", "None"};
    return l;
}
}  // namespace items

namespace {

// One character per box of segmentBoxes(), 1 for ticked: positions 1, 2, 3 and 8 of the 18 are on.
// It stands in when the stored string is null or empty.
const QString kDefaultSegments = QStringLiteral("111000010000000000");

// Builders of the table's rows, one per kind of control.
struct Rows {
    std::vector<Binding> v;

    // The reference points into the vector, and the next add may move the elements. Finish
    // changing a row before adding another one.
    Binding& add(Binding b) {
        v.push_back(std::move(b));
        return v.back();
    }
    // A text box: shown as stored, the text stored (empty: null).
    Binding& text(const char* column, const char* control, int tab, const char* caption, int limit,
                  Show show = Show::Value) {
        // Kind and write rule stay at the defaults of Binding. The other builders start from this
        // row and then override what differs for their control.
        Binding b;
        b.column = QLatin1String(column);
        b.control = QLatin1String(control);
        b.tab = tab;
        b.caption = QString::fromUtf8(caption);
        b.limit = limit;
        b.show = show;
        return add(b);
    }
    Binding& date(const char* column, const char* control, int tab, const char* caption) {
        Binding& b = text(column, control, tab, caption, 10, Show::Date);
        b.kind = Kind::Date;
        b.write = Write::Date;
        return b;
    }
    // A number box with its display format, of a numeric(precision, scale) column; `label` names
    // it in a refusal where the caption alone does not ("%").
    Binding& masked(const char* column, const char* control, int tab, const char* caption, const char* format, int precision,
                    int scale, const char* label = nullptr) {
        Binding& b = text(column, control, tab, caption, 0, Show::Number);
        b.kind = Kind::Masked;
        b.write = Write::Number;
        b.format = QLatin1String(format);
        number(b, precision, scale, label);
        return b;
    }
    // Works on a finished row because the label falls back to its caption. It is separate from
    // masked() so that a plain text box can also carry a precision and a scale without a display
    // format.
    static void number(Binding& b, int precision, int scale, const char* label = nullptr) {
        b.precision = precision;
        b.scale = scale;
        b.numberLabel = label ? QString::fromLatin1(label) : b.caption;
    }
    // A list: null shows `def` (no item when empty); the text is stored.
    Binding& list(const char* column, const char* control, int tab, const char* caption, const QStringList& choices,
                  const char* def = "") {
        // The default acts on showing, yet it reaches the table too: a null POAFLAG shows N, and
        // since the save writes the text of the form, an untouched save stores N.
        Binding& b = text(column, control, tab, caption, 0);
        b.kind = Kind::List;
        b.items = choices;
        b.showDefault = QLatin1String(def);
        return b;
    }
    Binding& check(const char* column, const char* control, int tab, const char* caption, Show show, Write write) {
        Binding& b = text(column, control, tab, caption, 0, show);
        b.kind = Kind::Check;
        b.write = write;
        return b;
    }
    Binding& cell(const char* column, int row, int limit) {
        Binding& b = text(column, "", 4, "", limit);
        // Grid cells have no control of their own, so the row number makes the name: row 4 becomes
        // Grid2.4. The form then holds a cell under that key like any other field.
        b.control = QStringLiteral("Grid2.%1").arg(row);
        b.kind = Kind::Cell;
        return b;
    }
};

// A new column normally needs just one row here to be shown and saved. With Show::Special or
// Write::Special the loops pass it by, so it also needs its own code in showRow() or recordOf();
// otherwise it is silently left out.
std::vector<Binding> makeBindings() {
    Rows r;
    const QStringList& yn = items::yesNo();
    const QStringList& byn = items::blankYesNo();

    // Identity, names, addresses and personal columns.
    r.text("PAR_CODE", "clntcode", -1, "Client Code", 10, Show::NotShown);
    r.text("PAR_NAME", "CLNTNAME", 0, "Name", 100);
    r.text("FIRSTNAME", "FIRSTNAME", 0, "First Name", 35);
    r.text("MIDDLENAME", "MIDDLENAME", 0, "Middle Name", 35);
    r.text("LASTNAME", "LASTNAME", 0, "Last Name", 35);
    r.text("ALTNAME", "ALTNAME", 0, "Alternate Client Name", 50);
    r.text("FATHER_NAME", "Text6", 0, "Father/Husband Name", 25);
    r.text("SHORTNM", "Shortnm", 2, "Short Name", 10);
    // Commas are dropped on showing and the save writes the shown text, so "12, Main Road" becomes
    // "12 Main Road" in the table after the next save.
    r.text("PAR_ADD1", "par_add1", 0, "Correspondence Address", 35, Show::NoCommas);
    r.text("PAR_ADD2", "par_add2", 0, "", 35, Show::NoCommas);
    r.text("PAR_ADD3", "par_add3", 0, "", 35, Show::NoCommas);
    r.text("PAR_ADD4", "par_add4", 0, "", 35, Show::NoCommas);
    r.text("PAR_ADD11", "par_add11", 0, "Permanent Address", 35, Show::NoCommas);
    r.text("PAR_ADD21", "par_add21", 0, "", 35, Show::NoCommas);
    r.text("PAR_ADD31", "par_add31", 0, "", 35, Show::NoCommas);
    r.text("PAR_ADD41", "par_add41", 0, "", 35, Show::NoCommas);
    // NonBlank treats a text of spaces as empty. With no fallback set, a blank city is stored as
    // null.
    r.text("CITY", "CITY", 0, "City", 20).write = Write::NonBlank;
    r.text("STATE", "STATE", 0, "State", 20).write = Write::NonBlank;
    r.text("STATECODE", "StateCode", 0, "State Code", 6).lockFlag = "STATECODE";
    {
        // The same value serves both directions: a null country shows INDIA, and a country blanked
        // by the operator is stored as INDIA, so a save never writes this column as null.
        Binding& b = r.text("COUNTRY", "Country", 0, "Country", 20);
        b.showDefault = QStringLiteral("INDIA");
        b.write = Write::NonBlank;
        b.writeFallback = QStringLiteral("INDIA");
    }
    r.text("PINCODE", "pincode", 0, "Pin Code", 6);
    r.text("PHNOS", "phnos", 0, "Phone Nos.", 50, Show::NoCommas);
    r.text("MOBILENOS", "mobileno", 0, "Mob. No", 10);
    r.text("EMAILNO", "EmailNo", 0, "E-Mail", 150);
    r.date("DOB", "DOB", 0, "DOB");
    r.text("ITAXNO", "itaxno", 0, "Pan No", 10).lockFlag = "ITAXNO";
    r.text("MAPIN", "mapin", 0, "Mapin", 20);
    {
        // One list stands for two columns. The item is found from MIN_INCOME alone, and the save
        // writes MIN_INCOME and MAX_INCOME as a pair.
        Binding& b = r.list("MIN_INCOME", "Combo1", 0, "Income(in Lakhs)", items::income());
        b.show = Show::Special;
        b.write = Write::Special;
    }
    r.text("RECORD_FILENO", "Text4", 0, "File No", 10);
    r.text("RMCODE", "Text5", 0, "RM Code", 10);
    r.text("REMARKS", "remarkS", 0, "Remark", 160);
    r.list("ACSTATUS", "ACSTATUS", -1, "Status", {" ", "Enabled", "Disabled"}, "Enabled");
    r.date("ACSTATUSDATE", "ACSTATUSDATE", -1, "");
    r.text("STATUS_REASON", "Text2", -1, "Reason", 50);
    r.text("INTROBY", "intrOBY", 0, "Intro. By 1st", 10).lockFlag = "INTROBY";
    r.text("GURANTOR", "GURANTOR", 0, "", 100);
    r.text("INTROBY2", "introby2", 0, "Intro. By 2nd", 10);
    r.date("INTRODATE", "IntroDate", 0, "A/C Open Date");
    // No choices are given here because they depend on the current date; renewalYears() computes
    // such a list. A null still shows the fixed default.
    r.list("CLIENTRENEW", "ClientRenew", 0, "Client Renewal", {}, "2009-10");

    // Grouping, branch, depository, bank and corporate columns.
    r.text("GROUPCODE", "groupcode", -1, "Group Code", 35);
    r.text("GROUPLEVEL1", "grouplevel1", -1, "", 35);
    r.text("BRANCHIND", "branchIND", 0, "Branch", 10).lockFlag = "BRANCHIND";
    r.text("SUBBRANCHIND", "subbranchIND", 0, "Sub Branch", 10).lockFlag = "SUBBRANCHIND";
    r.text("DPCODE", "dpcode", 0, "DP ID", 8).lockFlag = "DPCODE";
    r.text("DPACCOUNTNO", "dpaccountno", 0, "Client ID", 16).lockFlag = "DPACCOUNTNO";
    r.list("DPTYPE", "dptype", 0, "DP Type", {" ", "CDSL", "NSDL"}, "NSDL").lockFlag = "DPTYPE";
    r.list("POAFLAG", "POAFLAG", 2, "POA Client", yn, "N");
    r.text("BENFCODE", "benfcode", 2, "Beneficiary Code", 6);
    r.text("BANKACNO1", "bankacno1", 1, "Bank A/c No.", 20);
    r.list("AC_TYPE", "Combo2", 1, "A/c Type", {"Saving", "Current"}, "Saving");
    r.text("BANKNAME1", "Bankname1", 1, "Bank Name", 50);
    r.text("BANKADD11", "Bankadd11", 1, "Address", 35);
    r.text("BANKADD12", "bankadd12", 1, "", 35);
    r.text("MICRNO", "MICRNO", 1, "MICR No", 16);
    r.text("GROUPCLIENT", "groupclient", 2, "Group Client", 10);
    r.text("GROUPCD", "GroupCd", 2, "Group Cd", 10);
    r.text("GROUPADMIN", "GroupAdmin", 2, "Group Admin", 10);
    r.text("DEALER", "DEALER", 2, "Dealer", 8);
    r.text("OPERATOR", "operator", 2, "Terminal ID", 15);
    {
        // The name depends on a second control, Check3, so neither direction can be done by a rule
        // on this one box.
        Binding& b = r.text("BROKERNAME", "BrokerName", 0, "Broker Name", 70, Show::Special);
        b.write = Write::Special;
    }
    r.cell("ROC_REGNO", 1, 25);
    r.cell("ROC_AUTH", 2, 50);
    r.cell("ROC_PLACE", 3, 25);
    {
        // Being a cell, the row starts with the text rules; without these two lines the date would
        // be stored as plain text.
        Binding& b = r.cell("INCORPDATE", 4, 10);
        b.show = Show::Date;
        b.write = Write::Date;
    }
    r.cell("ROC_CONTPERSON", 5, 35);
    r.cell("ROC_CONTDESG", 6, 35);
    r.cell("ROC_CONTADD", 7, 50);
    // Row 8 of the grid has no column bound to it, so the numbering goes from 7 to 9.
    r.cell("ROC_DR_NAME", 9, 60);
    r.cell("ROC_DR_ADD", 10, 60);
    r.cell("ROC_DR_PHONE", 11, 60);
    r.cell("ROC_DR_ITAXNO", 12, 10);
    r.cell("ROC_DR_EMAIL", 13, 60);

    // Segments, documents and ledger columns.
    {
        // One string is spread over the eighteen boxes of segmentBoxes(), so no single control can
        // show or supply it.
        Binding& b = r.text("ACTIVEFLAG", "", 0, "Active", 0, Show::Special);
        b.write = Write::Special;
    }
    // Anything stored except null, empty or N ticks the box, while the save writes Y or null. A
    // stored N therefore turns into null at the next save, and other marks turn into Y.
    r.check("EXPFLAG", "Check1", 0, "UCI Exported(NSE)", Show::CheckNotN, Write::CheckYNull);
    r.check("EXPFLAGBSE", "Check2", 0, "UCI Exported(BSE)", Show::CheckNotN, Write::CheckYNull);
    r.check("EXPFLAGMCX", "Check9", 0, "UCI Exported(MCX)", Show::CheckNotN, Write::CheckYNull);
    // Shown for information: recordOf() leaves the column out of the record, so editing the box
    // changes nothing in the table.
    r.date("UCCEXPDATE", "Text3", 0, "UCC Export Date").write = Write::NotWritten;
    {
        // Shares the lock flag of the PAN field, from which showRow() derives the category when
        // none is stored. Show is Special because that derivation needs a second column; the write
        // is the ordinary text rule.
        Binding& b = r.list("UCICATG", "UCICATG", 0, "",
                            {"Company", "Individual", "HUF", "NRI", "MINOR", "Partnership", "Proprietership"});
        b.kind = Kind::EditList;
        b.show = Show::Special;
        b.limit = 20;
        b.lockFlag = "ITAXNO";
    }
    r.date("INTERNET_INTRODATE", "inetcap", 3, "I-net Opening(CAP)");
    r.date("INTERNET_INTRODATE_FO", "inetfo", 3, "I-net Opening(FO)");
    r.text("FOLINKCODE", "folinkcode", 2, "F&O Link Cd", 10);
    r.text("BSELINKCODE", "bselinkcode", 2, "BSE Link Cd", 10);
    r.text("COMLINKCODE", "comlinkcode", 2, "COM Link Cd", 6);
    r.list("CONTGENREQ", "contract", 2, "Gen. Contract", byn, "Y");
    r.list("CONTRACT_TYPE", "contract_type", 2, "Contract Note Type", {" ", "Normal", "Digital"});
    r.list("STTCALCULATIONYN", "STTCALCULATIONYN", 2, "STT Calculation (Y/N)", byn, "Y").lockFlag = "STT";
    // Shown but left out of the record, so a choice made here is not saved through recordOf().
    r.list("CUSTCONT_TYPE", "CUSTCONT_TYPE", 2, "Direct Payout Preference", {" ", "O", "S", "T"}).write =
        Write::NotWritten;
    r.list("ORDERCONF", "ORDERCONF", 3, "Trade Conf. Reqd.", byn);
    r.check("MOVETOFOLDERS", "movetofolders", 2, "Sign For Mail,Move To Folders", Show::CheckY, Write::CheckYN);
    r.list("TURNTAXST", "Combo3", 3, "Turntax  Applied", {" ", "P", "SP"}, " ");
    r.list("MEMBER", "member", 2, "Member", yn, "N").show = Show::Trimmed;
    r.list("CATG", "CATG", 3, "Client Catg.", {" ", "Branch", "Client", "SubBrok", "TM"});
    r.check("SLABVSSHARING", "SlabVsSharing", 2, "slab vs sharing(whichever is higher)", Show::CheckY, Write::CheckYN);
    r.list("SETTLE_AC", "SETTLE_AC", 2, "Settle A/c", {"DAILY", "MONTHLY", "QUATERLY"}, "DAILY");
    r.text("MARGINACCOUNT", "marginaccount", 2, "Security A/c", 10);
    r.text("FODAILYDIFFCODE", "FODAILYDIFFCODE", 3, "Daily MTM A/c", 10);
    r.text("FODAILYMARGINCODE", "FODAILYMARGINCODE", 3, "Dly Mgn Code", 10);
    {
        // The box holds the amount and Frame2 holds its side, Debit or Credit, so the sign is
        // split off on showing and put back on saving.
        Binding& b = r.masked("OP_BAL", "op_bal", 0, "Open. Bal", "0.00", 0, 0);  // its own check: "Invalid value for Opening Balance"
        b.show = Show::Special;
        b.write = Write::Special;
        b.lockFlag = "OPENBAL";
    }
    {
        Binding& b = r.masked("BSEFOOPBAL", "BFOOPBAL", 0, "BSEFO Op Bal", "0.00", 14, 2);
        b.show = Show::Special;
        b.write = Write::Special;
    }
    r.masked("DEBIT_LIMIT", "DEBIT_LIMIT", 2, "Debit Limit ( for Demat Transfer)", "0", 3, 0).limit = 3;
    {
        Binding& b = r.text("ADJUSTAMT", "AdjustAmt", 2, "Adjustment", 0, Show::Number);
        b.write = Write::NumberOrZero;
        // Gives the box the size of its column while it keeps the plain text kind, without a
        // display format.
        Rows::number(b, 14, 2);
    }
    {
        Binding& b = r.text("INTAMT", "intamt", 2, "Int  Amt", 0, Show::Number);
        b.write = Write::Number;
        Rows::number(b, 14, 2, "Int Amt");
    }
    r.masked("INTAMTPER", "intamtper", 2, "%", "0.00000", 14, 6, "Int Amt %");
    r.check("PAYOUTONDEBIT", "PAYOUTONDEBIT", 2, "Allow Payout on Debit", Show::CheckY, Write::CheckYN);
    r.check("FUNDING_DIS_ENABLE", "Funding_dis_enable", 2, "Funding Disclosure", Show::CheckY, Write::CheckYN);

    // Brokerage, charge, tax and margin columns: capital market.
    r.text("BROKSLABID", "BROKSLABID", 2, "Brokslab ID", 10);
    {
        // Null shows 2 and an empty box writes 2, so the column holds a usable number of decimals
        // after a save.
        Binding& b = r.list("CAPBROKUPTODEC", "CAPBROKUPTODEC", 2, "Brok. Up To Dec.", items::decimals(), "2");
        b.write = Write::Fallback;
        b.writeFallback = QStringLiteral("2");
    }
    r.list("CAPMINDELVBROK", "MINDELVBROK", 2, "Min Delv Brok", yn, "N");
    r.list("CAPTOTMINBROK", "CAPTOTMINBROK", 2, "MinBrok (OnBill)", yn, "N").lockFlag = "TOTMINBROK";
    r.masked("STKVAR", "stkvar", 2, "Stock Var%", "0.00000", 14, 5);
    r.masked("INTROCOMM", "introcomm", 2, "Intro. Comm. %(NN)", "0.00000", 14, 5).lockFlag = "INTROCOMM";
    r.masked("INTRODL", "INTRODL", 2, "Delv", "0.00", 14, 2, "Intro. Comm. % (Delv)");
    {
        // The fallback N is for an empty box. A chosen blank is one space, which counts as a value
        // here because trimTest is not set, and is stored as it is.
        Binding& b = r.list("DEMAPPLIED", "demapplied", 2, "Demat Chrg App.", byn);
        b.write = Write::Fallback;
        b.writeFallback = QStringLiteral("N");
    }
    r.masked("DEMCHARGES", "DEMCHRGS", 2, "Sale Chg(Rs)", "0.00", 14, 2);
    r.masked("DEMCHRGBUY", "DEMCHRGBUY", 2, "Buy Chrg(Rs)", "0.00", 14, 2);
    r.list("PENREQUIRED", "penrequired", 2, "Penality", byn, "N");
    r.masked("PENPER", "PENPER", 2, "%", "0.00000", 14, 5, "Penalty %");
    r.masked("PENMIN", "PENMIN", 2, "Min", "0.00000", 14, 5, "Penalty Min");
    // Both turnover tax boxes carry one lock flag, so they are locked or free together. The stamp
    // duty fields below share theirs in the same way.
    r.masked("TURNTAXPER", "TURNTAXPER", 2, "Turnover Tax % (NSE)", "0.000000", 14, 6).lockFlag = "NSETAX";
    r.masked("TURNTAXPER_BSE", "TURNTAXPER_BSE", 2, "BSE", "0.000000", 14, 6, "Turnover Tax % (BSE)").lockFlag = "NSETAX";
    r.list("STAMPAPPLY", "StampApply", 2, "Stampduty Applied", yn, "N").lockFlag = "STAMP";
    r.masked("STAMPDUTYPER", "StampDutyPer", 2, "Stamp Duty % Jobb", "0.00000", 14, 9).lockFlag = "STAMP";
    r.masked("STAMPDUTYPER_DELV", "Stampdutyper_delv", 2, "Stamp Duty % Delv", "0.00000", 14, 9).lockFlag = "STAMP";
    r.list("CAP_TAX1", "CAP_TAX1", 2, "TAX1 Applied", yn, "N").lockFlag = "TAX1";
    r.list("CAP_TAX2", "CAP_TAX2", 2, "Auction Penality", yn, "N").lockFlag = "TAX2";

    // Derivatives.
    r.text("FOSLABID", "FOSLABID", 3, "Brok. Slab ID", 10);
    {
        // The two defaults differ: a null shows C, so an untouched save stores C, while a text
        // that is blank at the save is stored as N.
        Binding& b = r.list("FOBROKFLAG", "FOBROKFLAG", 3, "Brokerage Type", {"N", "C", "P"}, "C");
        b.write = Write::Fallback;
        b.writeFallback = QStringLiteral("N");
        // With trimTest a text of spaces counts as empty, and any other text is stored without its
        // outer spaces.
        b.trimTest = true;
        b.lockFlag = "BROK";
    }
    {
        // There is no fallback, so a blank choice is stored as null rather than as a number of
        // decimals.
        Binding& b = r.list("BROKUPTODEC", "BROKUPTODEC", 3, "Brokerage Up To Dec.", items::decimals());
        b.write = Write::Fallback;
        b.trimTest = true;
    }
    r.list("FOTOTMINBROK", "FOtotminbrok", 3, "FO MinBrok (OnBill)", yn, "N").lockFlag = "TOTMINBROK";
    r.list("BROK_STRIKEPREM", "BROK_STRIKEPREM", 3, "Brok. Applied (S+P)", byn);
    r.masked("FOINTROCOMM", "FOINTROCOMM", 3, "Introducer %", "0.000000", 14, 6).lockFlag = "FOINTROCOMM";
    r.list("FOCONTGEN", "FOCONTGEN", 3, "Gen Cont.Note", byn, "Y");
    r.list("FOSTAX", "FOSTAX", 3, "S. Tax Applied", yn, "Y").lockFlag = "STAX";
    r.list("FONSETAX", "FONSETAX", 3, "Turn. Tax Applied", yn).lockFlag = "FONSETAX";
    r.masked("TURNTAXPERFO", "TURNTAXPERFO", 3, "Turn. Tax %", "0.0000000", 14, 7).lockFlag = "FONSETAX";
    r.masked("OPTION_TAX_PER", "OPTION_TAX_PER", 3, "Option Trxn. Per", "0.000000000", 14, 8).lockFlag = "FONSETAX";
    r.list("STAX_FONSETAX", "STAX_FONSETAX", 3, "Stax On TrxnTax", yn, "Y").lockFlag = "STAX_TURN";
    r.list("FOSTT", "FOSTT", 3, "STT Calculate", yn, "Y").lockFlag = "STT";
    r.list("STAMPDUTYAPPLIED", "STAMPDUTYAPPLIED", 3, "StampDuty Applied", yn).lockFlag = "FOSTAMP";
    r.masked("FOSTAMPDUTYPER", "FOStampDutyPer", 3, "StampDuty %", "0.0000000", 14, 9).lockFlag = "FOSTAMP";
    r.list("RSTAX_FOSTAMP", "RSTAX_FOSTAMP", 3, "Stax On Stampduty", yn, "Y").lockFlag = "STAX_STAMP";
    r.list("FO_TAX1", "FO_TAX1", 3, "TAX1 Applied", yn, "N").lockFlag = "TAX1";
    r.list("FO_TAX2", "FO_TAX2", 3, "TAX2 Applied", yn, "N").lockFlag = "TAX2";
    r.list("FOTAX1APPL", "FOTAX1APPL", 3, "Stax On Tax1", yn, "N").lockFlag = "STAX";
    r.list("FOTAX2APPL", "FOTAX2APPL", 3, "Stax On Tax2", yn, "N").lockFlag = "STAX";
    r.list("MARGINTYPE", "MARGINTYPE", 3, "Margin Type", {" ", "Gross Exp", "Highest", "MG13", "SH13"});
    r.list("FOMARGINAPPLIED", "FOMARGINAPPLIED", 3, "Margin Posting", byn);
    r.masked("FOMARGIN", "FOMARGIN", 3, "G.E. Margin %", "0.000000", 14, 6);
    r.masked("FOGEMARGIN", "FOGEMARGIN", 3, "Margin %(G.E.)", "0.0000000", 14, 7);
    return r.v;
}

QString valueText(const QVariant& v) {
    if (v.isNull()) return {};
    // Dates need their own branch, since QVariant::toString() would give the ISO form instead of
    // the date text used in the window.
    if (v.metaType().id() == QMetaType::QDate) return common::dateText(v.toDate());
    return v.toString();
}

// An empty string counts as null, so the display defaults apply to both. A single space does not,
// and is shown as stored.
bool isNull(const QVariant& v) { return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()); }

QString dateShown(const QVariant& v) {
    if (isNull(v)) return {};
    // Takes a real date as well as a text that converts to one. Anything else is cut to its first
    // ten characters, the length of an ISO date such as 2009-03-31, so that a time behind it does
    // not matter. If that fails too, dateText() receives an invalid date.
    if (v.canConvert<QDate>() && v.toDate().isValid()) return common::dateText(v.toDate());
    return common::dateText(QDate::fromString(v.toString().left(10), Qt::ISODate));
}

// A typed number as plain decimal text; a text that is no number goes as typed (the server refuses it).
QVariant numberOf(const QString& text) {
    if (text.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    QString n;
    // The number is kept as text rather than turned into a double, so its decimal digits are not
    // changed by binary rounding.
    return common::readNumber(text, &n) ? QVariant(n) : QVariant(text);
}

// A null that still carries the string type, unlike a default QVariant, which has none. The Date
// rule in recordOf() does the same with the date type.
QVariant nullValue() { return QVariant(QMetaType(QMetaType::QString)); }

}  // namespace

const std::vector<Binding>& bindings() {
    // Built on the first call and never changed afterwards, so pointers and references to its rows
    // stay valid for the life of the program.
    static const std::vector<Binding> table = makeBindings();
    return table;
}

// Returns null for controls that take part in the form without a row of their own, such as Frame2,
// Check3 and the segment boxes, so callers must test the result.
const Binding* bindingOfControl(const QString& control) {
    for (const Binding& b : bindings())
        if (b.control == control) return &b;
    return nullptr;
}

// These values are added last by recordOf() for a new client. ORDERCONF also has a box in the
// table, so for a new client this Y replaces what the box says.
QVariantMap newClientColumns(const QString& loginUserId) {
    QVariantMap m;
    for (const char* c : {"RS_FLAGS", "CONFIRMATION", "ORDERCONF", "DELVBILLPRINT", "DIFFBILL", "NETPOS", "FINLGR", "CONTRACT"})
        m.insert(QLatin1String(c), QStringLiteral("Y"));
    m.insert(QStringLiteral("LOGIN_USERID"), loginUserId);
    return m;
}

QString renewalYearOf(const QDate& finYearTo) {
    if (!finYearTo.isValid()) return {};
    // The year is named by its start and the last two digits of its end: 31 March 2010 gives
    // 2009-10, and 31 March 2000 gives 1999-00, which is why the second part is padded to two
    // digits.
    return QStringLiteral("%1-%2").arg(finYearTo.year() - 1, 4, 10, QLatin1Char('0')).arg(finYearTo.year() % 100, 2, 10, QLatin1Char('0'));
}

QStringList renewalYears(const QDate& today, const QString& renewal) {
    // The financial year runs April to March; the list goes one year beyond the current one.
    int lastEnd = (today.isValid() ? today.year() + (today.month() >= 4 ? 1 : 0) : 2025) + 1;
    // Stretches the list so that the client's own year can be found in it: 2030-31 raises lastEnd
    // to 2031. A text of seven characters that does not start with a number yields 1 and changes
    // nothing.
    if (renewal.size() == 7) lastEnd = std::max(lastEnd, renewal.left(4).toInt() + 1);
    QStringList years;
    // The first entry is 2000-01, from the end year 2001.
    for (int end = 2001; end <= lastEnd; ++end) years << renewalYearOf(QDate(end, 3, 31));
    return years;
}

const QStringList& segmentBoxes() {
    // The order is the format of ACTIVEFLAG: the box at index i owns character i of the stored
    // string. Moving, adding or removing a name shifts the meaning of strings already stored, and
    // the fixed count of 18 in segmentsShown() and showRow() must stay in step.
    static const QStringList boxes{"Check5",  "Check6",  "Check7",  "Check8",  "Check10", "Check11",
                                   "Check12", "Check13", "Check14", "Check15", "Check16", "Check17",
                                   "Check18", "Check19", "Check20", "Check21", "Check23", "Check25"};
    return boxes;
}

QString segmentsShown(const QVariant& stored) {
    QString s = isNull(stored) ? kDefaultSegments : stored.toString();
    // Older strings of three or four positions gain the BSE F&O segment.
    if (s.size() == 4) s += QStringLiteral("00010000000000");
    else if (s.size() == 3) s += QStringLiteral("000010000000000");
    QString ticks;
    // The result has 18 characters whatever was stored: extra characters are cut, missing ones
    // count as 0, and so does anything other than 1. showRow() relies on this when it reads each
    // position.
    for (int i = 0; i < 18; ++i) ticks += (i < s.size() && s.at(i) == QLatin1Char('1')) ? QLatin1Char('1') : QLatin1Char('0');
    return ticks;
}

// A box missing from the form counts as unticked. The string is written at full length, so a short
// older one is replaced by its 18-character form at the next save.
QString segmentsOf(const Form& form) {
    QString s;
    for (const QString& box : segmentBoxes()) s += form.value(box) == QLatin1String("1") ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString categoryOfPan(const QString& pan) {
    if (pan.size() < 4) return {};
    // The fourth character of a PAN tells the type of holder. Only the three capitals below are
    // translated; a lower-case letter or another type gives an empty text, and so does a PAN
    // shorter than four characters.
    switch (pan.at(3).unicode()) {
    case 'C': return QStringLiteral("Company");
    case 'P': return QStringLiteral("Individual");
    case 'H': return QStringLiteral("HUF");
    default: return {};
    }
}

QString numberText(const QVariant& stored) { return isNull(stored) ? QString() : common::shownNumber(stored.toString()); }

QString incomeItem(const QVariant& minIncome) {
    // Null is the item None, which differs from the empty result further down, where a limit is
    // stored but fits no item.
    if (isNull(minIncome)) return QStringLiteral("None");
    const QString n = numberText(minIncome);
    static const QHash<QString, QString> items{
        {"0", "0-3"}, {"300000", "3-5"}, {"500000", "5-10"}, {"1000000", "Above 10"}};
    // The lookup needs an exact match, so a limit of 400000 gives an empty text. recordOf() then
    // finds no pair for it and leaves both income columns out of the record, which keeps an
    // unusual limit from being replaced.
    return items.value(n);
}

// A column absent from the row reads as an invalid value and is treated as null, so an empty row
// yields a form of defaults.
Form showRow(const QVariantMap& row) {
    Form f;
    for (const Binding& b : bindings()) {
        const QVariant v = row.value(b.column);
        switch (b.show) {
        case Show::Value: f.insert(b.control, isNull(v) ? b.showDefault : valueText(v)); break;
        case Show::NoCommas: f.insert(b.control, valueText(v).remove(QLatin1Char(','))); break;
        case Show::Date: f.insert(b.control, dateShown(v)); break;
        case Show::Number: f.insert(b.control, numberText(v)); break;
        case Show::Trimmed: f.insert(b.control, isNull(v) ? b.showDefault : valueText(v).trimmed()); break;
        case Show::CheckY: f.insert(b.control, valueText(v) == QLatin1String("Y") ? "1" : "0"); break;
        case Show::CheckNotN:
            f.insert(b.control, isNull(v) || valueText(v) == QLatin1String("N") ? "0" : "1");
            break;
        case Show::Special:
        case Show::NotShown: break;
        }
    }
    f.insert(QStringLiteral("Combo1"), incomeItem(row.value(QStringLiteral("MIN_INCOME"))));
    const QString ticks = segmentsShown(row.value(QStringLiteral("ACTIVEFLAG")));
    for (int i = 0; i < 18; ++i) f.insert(segmentBoxes().at(i), QString(ticks.at(i)));
    const QVariant broker = row.value(QStringLiteral("BROKERNAME"));
    f.insert(QStringLiteral("BrokerName"), valueText(broker));
    // The box has no column of its own; it is ticked when a broker name is stored.
    f.insert(QStringLiteral("Check3"), isNull(broker) ? "0" : "1");
    // The opening balance shows its amount with its side; the BSE F&O balance shows signed.
    const QVariant op = row.value(QStringLiteral("OP_BAL"));
    QString amount = isNull(op) ? QStringLiteral("0.00") : numberText(op);
    // The sign moves to Frame2: a stored -1500 shows 1500 with Debit, and 1500 shows 1500 with
    // Credit. A stored zero counts as Debit, while a null shows 0.00 with Credit.
    if (amount.startsWith(QLatin1Char('-'))) amount.remove(0, 1);
    f.insert(QStringLiteral("op_bal"), amount);
    f.insert(QStringLiteral("Frame2"),
             !isNull(op) && !numberText(op).isEmpty() && (numberText(op) == QLatin1String("0") || numberText(op).startsWith('-'))
                 ? QStringLiteral("Debit")
                 : QStringLiteral("Credit"));
    const QVariant bfo = row.value(QStringLiteral("BSEFOOPBAL"));
    f.insert(QStringLiteral("BFOOPBAL"), isNull(bfo) ? QStringLiteral("0.00") : numberText(bfo));
    // A client without a category takes the one its PAN gives.
    const QVariant catg = row.value(QStringLiteral("UCICATG"));
    // Must come after the loop, because it reads the PAN that the loop has put into the form. The
    // derived category is then saved like a typed one.
    f.insert(QStringLiteral("UCICATG"), isNull(catg) ? categoryOfPan(f.value(QStringLiteral("itaxno"))) : valueText(catg));
    return f;
}

// The form must hold each bound control: a missing key reads as an empty text, which the ordinary
// text rule writes as null over the stored value. The form as shown is used just to tell whether a
// balance was changed.
ClientRecord recordOf(const Form& form, const Form& shown, bool isNew, const QString& loginUserId) {
    ClientRecord r;
    QVariantMap& c = r.columns;
    for (const Binding& b : bindings()) {
        const QString t = form.value(b.control);
        switch (b.write) {
        case Write::Text: c.insert(b.column, t.isEmpty() ? nullValue() : QVariant(t)); break;
        case Write::NonBlank:
            c.insert(b.column, !t.trimmed().isEmpty() ? QVariant(t)
                               : b.writeFallback.isEmpty() ? nullValue()
                                                           : QVariant(b.writeFallback));
            break;
        case Write::Fallback: {
            // Decides whether spaces count as a value for this column; only rows with trimTest
            // store the trimmed text.
            const bool empty = b.trimTest ? t.trimmed().isEmpty() : t.isEmpty();
            c.insert(b.column, !empty ? QVariant(b.trimTest ? t.trimmed() : t)
                               : b.writeFallback.isEmpty() ? nullValue()
                                                           : QVariant(b.writeFallback));
            break;
        }
        case Write::Date: {
            const QDate d = common::dateOf(t);
            // An empty box becomes a date-typed null and a readable text becomes a real date. An
            // unreadable text is passed on as typed, so a mistake is not silently stored as null.
            c.insert(b.column, t.isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : d.isValid() ? QVariant(d) : QVariant(t));
            break;
        }
        case Write::Number: c.insert(b.column, numberOf(t)); break;
        case Write::NumberOrZero: c.insert(b.column, common::leadingNumber(t)); break;
        // An unticked box is written as N here but as null by CheckYNull, so the two kinds of
        // column must not be swapped.
        case Write::CheckYN: c.insert(b.column, t == QLatin1String("1") ? "Y" : "N"); break;
        case Write::CheckYNull: c.insert(b.column, t == QLatin1String("1") ? QVariant("Y") : nullValue()); break;
        case Write::Special:
        case Write::NotWritten: break;
        }
    }
    // Income: each item stands for a pair; no item writes neither column.
    static const QHash<QString, QPair<QString, QString>> income{{"0-3", {"0", "300000"}},
                                                                 {"3-5", {"300000", "500000"}},
                                                                 {"5-10", {"500000", "1000000"}},
                                                                 {"Above 10", {"1000000", "999999999"}}};
    const QString item = form.value(QStringLiteral("Combo1"));
    if (item == QLatin1String("None")) {
        c.insert(QStringLiteral("MIN_INCOME"), nullValue());
        c.insert(QStringLiteral("MAX_INCOME"), nullValue());
    } else if (income.contains(item)) {
        // The lower limit is what incomeItem() reads back: 3-5 writes 300000 and 500000, and
        // 300000 shows as 3-5 again. The keys there and the first values here must agree.
        c.insert(QStringLiteral("MIN_INCOME"), income.value(item).first);
        c.insert(QStringLiteral("MAX_INCOME"), income.value(item).second);
    }
    c.insert(QStringLiteral("ACTIVEFLAG"), segmentsOf(form));
    const QString broker = form.value(QStringLiteral("BrokerName"));
    // Unticking Check3 clears the stored name even when the text is still in the box, and a ticked
    // box with no name also gives null.
    c.insert(QStringLiteral("BROKERNAME"), form.value(QStringLiteral("Check3")) == QLatin1String("1") && !broker.isEmpty()
                                               ? QVariant(broker)
                                               : nullValue());
    // The balances are written only when the operator changed them; an unchanged save keeps them.
    const auto changed = [&](const char* key) { return form.value(QLatin1String(key)) != shown.value(QLatin1String(key)); };
    // Either half is enough, since switching the side alone turns the sign of the same amount.
    if (changed("op_bal") || changed("Frame2")) {
        const QVariant amount = numberOf(form.value(QStringLiteral("op_bal")));
        QVariant signedAmount = amount;
        if (!amount.isNull() && form.value(QStringLiteral("Frame2")) == QLatin1String("Debit")) {
            const QString a = amount.toString();
            // On the Debit side 1500 becomes -1500, a typed -1500 turns into 1500, and 0 stays
            // without a sign. On the Credit side the amount is written as typed, including a
            // minus.
            signedAmount = a.startsWith(QLatin1Char('-')) ? a.mid(1) : a == QLatin1String("0") ? a : QLatin1Char('-') + a;
        }
        c.insert(QStringLiteral("OP_BAL"), signedAmount);
    }
    // This balance has no side control, so a typed minus is the sign that is stored.
    if (changed("BFOOPBAL")) c.insert(QStringLiteral("BSEFOOPBAL"), numberOf(form.value(QStringLiteral("BFOOPBAL"))));
    if (isNew) {
        const QVariantMap extra = newClientColumns(loginUserId);
        // Runs after the table rows on purpose of order: insert() replaces an existing key, so
        // these values win over what the form gave for the same column.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) c.insert(it.key(), it.value());
    }
    return r;
}

}  // namespace clients
