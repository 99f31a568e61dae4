/*
 * Reads the client window's data through the session's Con1 and prepares the values the window
 * starts from. For a stored client, the row readers return maps by upper-case column name, and
 * fixesShown turns the per-exchange row into control texts. For a new client, loadStations yields
 * the station rows and the member flag, loadResetSources takes that flag and collects the
 * settings, and newClientDefaults builds the form from that collection. showCharges fills the rows
 * loadStations made, so it comes after it. The last two functions add columns that the other reads
 * and the window rely on.
 */
#include "masters/clients/client_data.h"

#include <QSqlField>
#include <QSqlRecord>

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace clients {

namespace {

QString table(const char* name) { return common::session().table(QLatin1String(name)); }
const QSqlDatabase& con() { return common::session().Con1; }

// The current row of the query by upper-case column name.
QVariantMap rowOf(db::Query& q) {
    QVariantMap m;
    const QSqlRecord rec = q.raw().record();
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i).toUpper(), q.raw().value(i));
    return m;
}

// No row gives nullopt rather than an empty map, so callers can tell a missing record from one
// whose columns are null.
std::optional<QVariantMap> firstRow(const QString& sql, const QVariantList& args = {}) {
    db::Query q(con(), sql, args);
    if (!q.next()) return std::nullopt;
    return rowOf(q);
}

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Null and "" both become "N", but a stored blank " " is kept as it is.
QString orN(const QVariant& v) { return textOf(v).isEmpty() ? QStringLiteral("N") : textOf(v); }

}  // namespace

std::optional<QVariantMap> readClientRow(const QString& clientTable, const QString& code) {
    return firstRow(QStringLiteral("SELECT * FROM %1 WHERE PAR_CODE = ? LIMIT 1").arg(common::session().table(clientTable)), {code});
}

std::optional<QVariantMap> readFixesRow(const QString& code, const QString& exchange) {
    return firstRow(QStringLiteral("SELECT * FROM %1 WHERE PAR_CODE = ? AND EXCHANGE = ? LIMIT 1").arg(table("PARTYMST_FIXES")),
                    {code, exchange});
}

// The result is a partial form to be laid over the one on display, not a replacement for it. With
// a null FOSTAX the control gets "Y"; with a null FONSETAX the form has no entry and the control
// keeps its text.
Form fixesShown(const QVariantMap& fixes, const QVariantMap& clientRow) {
    // Column, control, shown for a null ("" keeps what the control shows).
    struct Item {
        const char* column;
        const char* control;
        const char* nullShows;
        bool number;
    };
    static const Item table[] = {
        {"FONSETAX", "FONSETAX", "", false},         {"BROKUPTODEC", "BROKUPTODEC", "", true},
        {"FOSTAX", "FOSTAX", "Y", false},            {"STAX_FONSETAX", "STAX_FONSETAX", "Y", false},
        {"RSTAX_FOSTAMP", "RSTAX_FOSTAMP", "Y", false}, {"STAMPDUTYAPPLIED", "STAMPDUTYAPPLIED", "", false},
        {"FOTOTMINBROK", "FOtotminbrok", "N", false}, {"FOSTT", "FOSTT", "Y", false},
        {"FO_TAX1", "FO_TAX1", "N", false},          {"FO_TAX2", "FO_TAX2", "N", false},
        {"FO_TAX3", "FO_TAX3", "N", false},          {"FOTAX1APPL", "FOTAX1APPL", "N", false},
        {"FOTAX2APPL", "FOTAX2APPL", "N", false},    {"CUSTODIAN", "Combo5", "N", false},
        {"FOBROKFLAG", "FOBROKFLAG", "C", false},    {"TURNTAXST", "Combo3", " ", false},
    };
    Form f;
    for (const Item& i : table) {
        // A column the row does not have gives an invalid QVariant, which also counts as null. A
        // row read before FO_TAX3 exists therefore still shows "N" for it.
        const QVariant v = fixes.value(QLatin1String(i.column));
        if (!v.isNull() && !textOf(v).isEmpty())
            f.insert(QLatin1String(i.control), i.number ? numberText(v) : textOf(v));
        else if (*i.nullShows)
            f.insert(QLatin1String(i.control), QLatin1String(i.nullShows));
    }
    // The rates show empty for a null.
    for (const auto& [column, control] : {std::pair{"TURNTAXPERFO", "TURNTAXPERFO"}, std::pair{"OPTION_TAX_PER", "OPTION_TAX_PER"},
                                          std::pair{"FOSTAMPDUTYPER", "FOStampDutyPer"}})
        f.insert(QLatin1String(control), numberText(fixes.value(QLatin1String(column))));
    // This control is the exception: its value comes from the client's own row, and a null or
    // empty one leaves the control alone.
    const QVariant prem = clientRow.value(QStringLiteral("BROK_STRIKEPREM"));
    if (!prem.isNull() && !textOf(prem).isEmpty()) f.insert(QStringLiteral("BROK_STRIKEPREM"), textOf(prem));
    return f;
}

// These are exactly the controls fixesShown can set, by control name and not by column name
// (CUSTODIAN is "Combo5", TURNTAXST is "Combo3"). A control added to one belongs in the other.
const QStringList& perExchangeControls() {
    static const QStringList controls{"FOSTAX",    "STAX_FONSETAX", "RSTAX_FOSTAMP",  "FOtotminbrok",    "BROKUPTODEC",
                                      "FOBROKFLAG", "FOSTT",        "FO_TAX1",        "FO_TAX2",         "FO_TAX3",
                                      "FOTAX1APPL", "FOTAX2APPL",   "FONSETAX",       "FOStampDutyPer",  "TURNTAXPERFO",
                                      "BROK_STRIKEPREM", "STAMPDUTYAPPLIED", "OPTION_TAX_PER", "Combo3", "Combo5"};
    return controls;
}

QList<StationRow> loadStations(bool* memberStations) {
    QList<StationRow> rows;
    bool member = false;
    db::Query q(con(), QStringLiteral("SELECT STN_CODE, MEMBERFLAG FROM %1").arg(table("STNMAST")));
    while (q.next()) {
        const QString code = q.text(0);
        StationRow r;
        // A station with another code stays in the list with an empty exchange.
        r.exchange = code == QLatin1String("N")   ? QStringLiteral("NSE")
                     : code == QLatin1String("B") ? QStringLiteral("BSE")
                     : code == QLatin1String("D") ? QStringLiteral("DSE")
                                                   : QString();
        r.brokerage = QStringLiteral("C");
        r.stax = r.trxnTax = QStringLiteral("Y");
        r.code = code;
        rows << r;
        // One station flagged "Y" is enough, and a later station without the flag does not clear
        // it.
        member = member || q.text(1) == QLatin1String("Y");
    }
    if (memberStations) *memberStations = member;
    return rows;
}

// Replaces the starting values loadStations set. A station with a charge row whose BROKERAGE is
// null shows "C" through coalesce, while a station without a charge row gets five empty texts, so
// the two cases stay distinct on the grid.
void showCharges(QList<StationRow>& rows, const QString& code) {
    QHash<QString, QStringList> charges;
    db::Query q(con(),
                QStringLiteral("SELECT STATION, coalesce(BROKERAGE, 'C'), coalesce(STAX, 'Y'), coalesce(NSETAX, 'Y'), "
                               "coalesce(RSTAX_NSETAX, 'Y'), coalesce(STAX_STAMP, 'Y') FROM %1 WHERE CLIENTCD = ?")
                    .arg(table("STAXFILE")),
                {code});
    // When a station has several rows for the client, the first one read counts and the rest are
    // ignored.
    while (q.next())
        if (!charges.contains(q.text(0))) charges.insert(q.text(0), {q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)});
    for (StationRow& r : rows) {
        // A row without a station code has nothing to look up and keeps its values.
        if (r.code.isEmpty()) continue;
        const QStringList c = charges.value(r.code, QStringList(5, QString()));
        r.brokerage = c[0];
        r.stax = c[1];
        r.trxnTax = c[2];
        r.staxTrxn = c[3];
        r.staxStamp = c[4];
    }
}

QString serialNumber(const QString& code) {
    const QVariant v = db::scalar(con(), QStringLiteral("SELECT SLNO FROM %1 WHERE PARTYCODE = ? LIMIT 1").arg(table("PARTYCOUNT")), {code});
    return numberText(v);
}

// For code A1, status NEW and user U7 the line starts "A1 Code NEW by U7 on ", then come the date,
// the time in brackets directly after it, and " From " with APP. A code without a status row gives
// an empty line.
QString statusLine(const QString& code) {
    db::Query q(con(),
                QStringLiteral("SELECT CODE, STATUS, USERID, CHNGDATE, CHNGTIME, APP FROM %1 WHERE CODE = ? LIMIT 1")
                    .arg(table("PARTYMST_STATUS")),
                {code});
    if (!q.next()) return {};
    return q.text(0) + QStringLiteral(" Code ") + q.text(1) + QStringLiteral(" by ") + q.text(2) + QStringLiteral(" on ") +
           common::dateText(q.date(3)) + QLatin1Char('(') + q.text(4) + QLatin1Char(')') + QStringLiteral(" From ") + q.text(5);
}

bool openingBalanceRight(const QString& groupDescription) {
    const common::Session& s = common::session();
    // Record id "00" passes without the group being looked at; for other logins the group
    // description and the upper-case user id decide.
    return s.LoginRecordId == QLatin1String("00") || common::HasOpBalGroupRight(groupDescription, s.LoginUserId.toUpper());
}

// The member flag is passed in because loadStations has already worked it out from STNMAST.
ResetSources loadResetSources(bool memberStations) {
    const common::Session& s = common::session();
    ResetSources r;
    r.accountFix = firstRow(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(table("ACCOUNTFIX")));
    r.headOffice = firstRow(QStringLiteral("SELECT * FROM %1 WHERE CODE = 'HO' LIMIT 1").arg(table("BRANCHMST")));
    r.bracFixes = db::scalar(con(), QStringLiteral("SELECT coalesce(BRACFIXES, 'N') FROM %1 LIMIT 1").arg(table("PARAMETERS")))
                      .toString() == QLatin1String("Y");
    r.stateMaster = common::DbTableExists(QStringLiteral("STATEMST"));
    r.administrator = s.LoginRecordId == QLatin1String("00");
    r.memberStations = memberStations;
    r.finYearTo = s.FinYearTo;
    r.serverDate = common::GetServerDate();
    return r;
}

// Later inserts replace earlier ones for the same control, so the order matters: first the clean
// window, then the groups, and last the head office's switches, which must win over the company's.
NewClient newClientDefaults(const ResetSources& s) {
    NewClient n;
    Form& f = n.form;
    // A clean window: every bound control empty, every check box cleared.
    for (const Binding& b : bindings()) {
        if (b.control.isEmpty()) continue;
        f.insert(b.control, b.kind == Kind::Check ? QStringLiteral("0") : QString());
    }
    // The segment boxes and the controls named below are set by name, so that they are cleared
    // whether or not the binding table holds them.
    for (const QString& box : segmentBoxes()) f.insert(box, QStringLiteral("0"));
    for (const char* c : {"Check3", "Check4", "addsubclnt"}) f.insert(QLatin1String(c), QStringLiteral("0"));
    for (const char* c : {"BrokerName", "op_bal", "BFOOPBAL", "Text1"}) f.insert(QLatin1String(c), QString());
    f.insert(QStringLiteral("Frame2"), QStringLiteral("Credit"));
    f.insert(QStringLiteral("Combo1"), QStringLiteral("0-3"));

    // Without an ACCOUNTFIX row the map is empty and every fix() gives "", so those controls start
    // blank instead of the reset failing.
    const QVariantMap af = s.accountFix.value_or(QVariantMap());
    const auto fix = [&](const char* column) { return textOf(af.value(QLatin1String(column))); };
    const bool member = s.memberStations;
    // Group A.
    f.insert("UCICATG", "Individual");
    f.insert("movetofolders", "1");
    f.insert("addsubclnt", "1");
    f.insert("BROKUPTODEC", numberText(af.value("FOBROKUPTODEC")));
    // Control and column names differ here and in several lines below: STAMPDUTYAPPLIED is filled
    // from FOSTAMP, demapplied from CAPDEMAT. Look up the pair before renaming either side.
    f.insert("STAMPDUTYAPPLIED", fix("FOSTAMP"));
    f.insert("FOMARGINAPPLIED", fix("MARGINAPPLIED"));
    f.insert("demapplied", fix("CAPDEMAT"));
    f.insert("CAPBROKUPTODEC", numberText(af.value("CAPBROKUPTODEC")));
    f.insert("StampApply", fix("CAPSTAMP"));
    f.insert("POAFLAG", fix("POAFLAG"));
    // Group B: a member firm's own settings, else the company's.
    f.insert("FOBROKFLAG", member ? "C" : fix("FOBROK"));
    f.insert("FOCONTGEN", member ? "Y" : fix("FOCONT"));
    f.insert("FOSTAX", member ? "Y" : fix("FOSTAX"));
    // This control, RSTAX_FOSTAMP and FONSETAX take the company's setting even for a member firm.
    f.insert("STAX_FONSETAX", fix("RSTAX_FONSETAX"));
    f.insert("RSTAX_FOSTAMP", fix("STAX_FOSTAMP"));
    f.insert("FONSETAX", fix("FOTURNTAX"));
    f.insert("FOSTT", member ? "Y" : fix("FOSTT"));
    f.insert("contract", member ? "Y" : fix("CAPCONT"));
    f.insert("STTCALCULATIONYN", member ? "Y" : fix("CAPSTT"));
    n.gridColumns.insert(2, member ? "C" : fix("CAPBROK"));
    n.gridColumns.insert(3, member ? "Y" : fix("CAPSTAX"));
    // Group C.
    f.insert("FO_TAX1", fix("FO_TAX1"));
    f.insert("FO_TAX2", fix("FO_TAX2"));
    f.insert("FOTAX1APPL", fix("FO_STAX_TAX1"));
    f.insert("FOTAX2APPL", fix("FO_STAX_TAX2"));
    f.insert("CAP_TAX1", fix("CAP_TAX1"));
    f.insert("CAP_TAX2", fix("CAP_TAX2"));
    f.insert("MINDELVBROK", fix("MINDELVBROK"));
    f.insert("CAPTOTMINBROK", fix("CAPTOTMINBROK"));
    f.insert("FOtotminbrok", "N");
    // Group D.
    f.insert("ClientRenew", renewalYearOf(s.finYearTo));
    f.insert("SETTLE_AC", "DAILY");
    // ACTIVEFLAG holds one character per box. "101" is padded to "1010000", which ticks Check5 and
    // Check7 and clears the other five. An empty flag is padded to only four characters; the size
    // test in the loop then clears the last three boxes.
    const QString active = fix("ACTIVEFLAG") + QStringLiteral("0000");
    // The order is the character position in the flag. There is no Check9 here, so the fifth
    // character belongs to Check10.
    const QStringList firstSeven{"Check5", "Check6", "Check7", "Check8", "Check10", "Check11", "Check12"};
    for (int i = 0; i < firstSeven.size(); ++i)
        f.insert(firstSeven.at(i), i < active.size() && active.at(i) == QLatin1Char('1') ? "1" : "0");
    // Group E.
    n.gridColumns.insert(4, fix("CAPTURNTAX"));
    n.gridColumns.insert(6, fix("RSTAX_CAPNSETAX"));
    n.gridColumns.insert(7, fix("STAX_CAPSTAMP"));
    // Group F: the head office's introducer, share, terminal and dealer.
    const QVariantMap ho = s.headOffice.value_or(QVariantMap());
    f.insert("branchIND", "HO");
    f.insert("intrOBY", textOf(ho.value("BRINTROCODE")));
    // The share is "0" both when the head office row is missing and when its BRINTROPER is null.
    f.insert("introcomm", s.headOffice && !ho.value("BRINTROPER").isNull() ? numberText(ho.value("BRINTROPER")) : "0");
    // Terminal and dealer tell the two cases apart: no head office row leaves them empty, a row
    // with a null value shows "0".
    f.insert("operator", !s.headOffice ? QString() : ho.value("CTCLTERMID").isNull() ? "0" : textOf(ho.value("CTCLTERMID")));
    f.insert("DEALER", !s.headOffice ? QString() : ho.value("BRDEALER").isNull() ? "0" : textOf(ho.value("BRDEALER")));
    // Group G.
    f.insert("groupcode", "Sundry Debtors/Creditors");
    f.insert("grouplevel1", "Sundry Debtors/Creditors");
    f.insert("ACSTATUS", "Enabled");
    f.insert("member", "N");
    // A blank is a text of its own here, not the "" that stands for no chosen item. penrequired
    // gets its blank only for the case without a head office row, as it is set again near the end.
    for (const char* c : {"CUSTCONT_TYPE", "contract_type", "penrequired", "CATG", "ORDERCONF", "MARGINTYPE", "BROK_STRIKEPREM"})
        f.insert(QLatin1String(c), " ");
    f.insert("FO_TAX3", "N");
    f.insert("Combo5", "N");
    f.insert("Country", "INDIA");
    f.insert("ACSTATUSDATE", common::dateText(s.serverDate));
    // The head office's stamp and transaction-tax switches replace the company's.
    if (s.bracFixes && s.headOffice) {
        // One BRSTAMP value drives both stamp controls. A null there means "N" and does not fall
        // back to the company's setting: with CAPSTAMP "Y" and BRSTAMP null, StampApply ends as
        // "N".
        f.insert("StampApply", orN(ho.value("BRSTAMP")));
        f.insert("STAMPDUTYAPPLIED", orN(ho.value("BRSTAMP")));
        n.gridColumns.insert(4, orN(ho.value("BRNSETAX")));
        f.insert("FONSETAX", orN(ho.value("BRNSETAX")));
    }
    // This does not depend on bracFixes; the head office row alone is enough.
    if (s.headOffice) f.insert("penrequired", orN(ho.value("BRPENREQUIRED")));

    // The first argument is true only for a login other than the administrator at a firm with
    // member stations; the administrator is exempt from it.
    n.locks = newClientLocks(!s.administrator && member, s.stateMaster);
    n.payoutVisible = s.administrator;
    return n;
}

// Gives for a chosen branch what newClientDefaults takes from the head office: introducer, share,
// terminal, dealer and the three switches.
BranchDefaults branchDefaults(const QString& branch) {
    BranchDefaults d;
    d.introducer = common::GetBranchIntroducer(branch);
    // Fixed notation keeps exponents out of the text, and numberText then drops the padding: 2.5
    // becomes "2.500000" and is shown as "2.5".
    d.introPercent = numberText(QString::number(common::GetBranchIntroPercent(branch), 'f', 6));
    d.terminal = common::GetBranchCtclTermId(branch);
    d.dealer = common::GetBranchDealer(branch);
    const auto row = firstRow(QStringLiteral("SELECT BRSTAMP, BRNSETAX, BRPENREQUIRED FROM %1 WHERE CODE = ? LIMIT 1").arg(table("BRANCHMST")),
                              {branch});
    // The penalty switch is set in every case, with "N" for a branch that has no row.
    d.penalty = row ? orN(row->value("BRPENREQUIRED")) : QStringLiteral("N");
    const bool bracFixes = db::scalar(con(), QStringLiteral("SELECT coalesce(BRACFIXES, 'N') FROM %1 LIMIT 1").arg(table("PARAMETERS")))
                               .toString() == QLatin1String("Y");
    // With the flag off or no branch row, stamp and trxnTax stay as BranchDefaults starts them,
    // unlike the penalty switch above.
    if (bracFixes && row) {
        d.stamp = orN(row->value("BRSTAMP"));
        d.trxnTax = orN(row->value("BRNSETAX"));
    }
    return d;
}

bool dpExists(const QString& dpCode) {
    return db::exists(con(), QStringLiteral("SELECT 1 FROM %1 WHERE DPCODE = ?").arg(table("DPMASTER")), {dpCode});
}

// Goes from the description to its GROUPCD, then to the row with that GROUPCD and a null SUBGROUP.
// A subgroup under GROUPCD 10 thus gives the description of main group 10, and a main group gives
// its own.
QString mainGroupOf(const QString& groupDescription) {
    return db::scalar(con(),
                      QStringLiteral("SELECT m.GROUPDES FROM %1 m WHERE m.SUBGROUP IS NULL AND m.GROUPCD IN "
                                     "(SELECT g.GROUPCD FROM %1 g WHERE g.GROUPDES = ?) LIMIT 1")
                          .arg(table("GROUPMAST")),
                      {groupDescription})
        .toString();
}

std::optional<QStringList> addressOf(const QString& code) {
    db::Query q(con(), QStringLiteral("SELECT PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, PINCODE FROM %1 WHERE PAR_CODE = ? LIMIT 1")
                           .arg(table("PARTYMST")),
                {code});
    if (!q.next()) return std::nullopt;
    // Callers get five entries in a fixed order, the four address lines and then the pin code at
    // index 4. An unknown code gives nullopt, not five empty texts.
    return QStringList{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
}

namespace {
// The client columns of the window that older schemas lack, with the base schema's types.
const QList<QPair<QString, QPair<QString, QString>>>& newColumns() {
    // Each entry is table, column, type. A column needed in both client tables takes two entries,
    // as the INTERNET_INTRODATE pair shows; the others are for PARTYMST alone.
    static const QList<QPair<QString, QPair<QString, QString>>> cols{
        {"PARTYMST", {"AC_TYPE", "varchar(8)"}},          {"PARTYMST", {"BROKERNAME", "varchar(70)"}},
        {"PARTYMST", {"BUYCHG", "numeric(14,2)"}},        {"PARTYMST", {"CAPBROKUPTODEC", "numeric(1)"}},
        {"PARTYMST", {"CITY", "varchar(20)"}},            {"PARTYMST", {"COUNTRY", "varchar(20)"}},
        {"PARTYMST", {"DEALER", "varchar(8)"}},           {"PARTYMST", {"EXPFLAGBSE", "varchar(1)"}},
        {"PARTYMST", {"FOSTAMPDUTYPER", "numeric(14,9)"}}, {"PARTYMST", {"FOSTT", "varchar(1)"}},
        {"PARTYMST", {"GROUPADMIN", "varchar(10)"}},      {"PARTYMST", {"GROUPCD", "varchar(10)"}},
        {"PARTYMST", {"LOGIN_USERID", "varchar(10)"}},    {"PARTYMST", {"MAX_INCOME", "numeric(9)"}},
        {"PARTYMST", {"MIN_INCOME", "numeric(9)"}},       {"PARTYMST", {"SALECHG", "numeric(14,2)"}},
        {"PARTYMST", {"STAMPDUTYPER", "numeric(14,9)"}},  {"PARTYMST", {"STAMPDUTYPER_DELV", "numeric(14,9)"}},
        {"PARTYMST", {"STATE", "varchar(20)"}},           {"PARTYMST", {"STATUS_REASON", "varchar(50)"}},
        {"PARTYMST", {"VERIFY_DATE", "date"}},            {"PARTYMST", {"VERIFY_TIME", "varchar(12)"}},
        {"PARTYMST", {"VERIFY_USER", "varchar(10)"}},     {"PARTYMST", {"INTERNET_INTRODATE", "date"}},
        {"PARTYMST", {"INTERNET_INTRODATE_FO", "date"}},  {"PARTYMST_PENDING", {"INTERNET_INTRODATE", "date"}},
        {"PARTYMST_PENDING", {"INTERNET_INTRODATE_FO", "date"}},
    };
    return cols;
}
}  // namespace

void openNewColumns() {
    schema::Ddl ddl(con(), common::session().user);
    // The columns go one by one in list order, so an exception from one leaves those after it
    // untried.
    for (const auto& [t, col] : newColumns()) ddl.ensureColumn(t, col.first, col.second);
}

void ensureFoTax3() {
    schema::Ddl ddl(con(), common::session().user);
    // The default is passed as SQL text, hence the quotes inside the string. "N" is also what
    // fixesShown shows for a null FO_TAX3, so both places have to agree.
    ddl.ensureColumn(QStringLiteral("PARTYMST_FIXES"), QStringLiteral("FO_TAX3"), QStringLiteral("varchar(1)"),
                     QStringLiteral("'N'"));
}

}  // namespace clients
