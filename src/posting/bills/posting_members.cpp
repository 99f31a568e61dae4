#include "posting/bills/posting_members.h"

#include "common/refusal.h"
#include "platform/db/db.h"

namespace bills {

QString PostingRun::paraRow() const {
    return exchange == QLatin1String("NFO")
               ? QStringLiteral("(SELECT * FROM %1 LIMIT 1)").arg(t(QStringLiteral("PARA")))
               : QStringLiteral("(SELECT * FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ? LIMIT 1)").arg(t(QStringLiteral("PARA_FIXES")));
}

QString PostingRun::parametersRow() const {
    return exchange == QLatin1String("NFO")
               ? QStringLiteral("(SELECT * FROM %1 LIMIT 1)").arg(t(QStringLiteral("PARAMETERS")))
               : QStringLiteral("(SELECT * FROM %1 WHERE coalesce(EXCHANGE, 'NFO') = ? LIMIT 1)")
                     .arg(t(QStringLiteral("PARAMETERS_FIXES")));
}

QVariantList PostingRun::rowArgs() const { return exchange == QLatin1String("NFO") ? QVariantList{} : QVariantList{exchange}; }

namespace {

// Where a member posts.
enum class Account {
    Client,      // the bill's client; the clearing member's own bill on the clearing bank
    Futidx,      // the counter account of the bill
    ServiceTax,  // STAXPAY for a refund when set, else STAXCD
    TrnxTax,
    Stt,
    StampDuty,   // the exchange's account, or the client's state's when stamp comes from the tax master
    StateStamp,  // the client's state's stamp account, else TAX_DETAIL's STAMPDUTY
    TaxDetail,   // TAX_DETAIL's account of the member's tax type
    StaxTax3,    // TAX_DETAIL's service-tax account of TAX3, else STAXCD
    Gst,         // the member's prefix and the bill's dealing state
};

enum class Narration { Bill, PartyName, CodeAndName, Stt };

struct Member {
    const char* caption;  // nullptr: runs under the caption before it
    const char* name;     // the charge a refusal names
    const char* charge;   // SQL on the bill b: credit when positive, debit when negative
    const char* base;     // BROK of the entry
    const char* stax;     // STAX of the entry
    const char* wnsetax;  // WNSETAX of the entry
    Account account;
    Narration narration;
    const char* detail = "";  // tax type (TaxDetail) or account prefix (Gst)
    bool clientEntry = false; // the bill's own entry: posted also at 0, flagged "S", no ETAX_CLIENT
};

// The members in the order they post.
const Member kMembers[] = {
    {"Posting Bills", "the bill", "b.NETAMT", "coalesce(b.BROK, 0)", "coalesce(b.STAX_BROK, 0)", "coalesce(b.NSETAX, 0)",
     Account::Client, Narration::Bill, "", true},
    {nullptr, "the bill's gross amount", "-(coalesce(b.GROSSAMT, 0) - coalesce(b.BROK, 0))", "0", "0", "0", Account::Futidx,
     Narration::PartyName},
    {"Posting Service Tax", "service tax", "b.STAX",
     "coalesce(b.BROK, 0) + coalesce(b.NSETAX, 0) + coalesce(b.STAMP, 0) + coalesce(b.TAX1, 0) + coalesce(b.TOTMINBROK, 0)",
     "coalesce(b.STAX_BROK, 0) + coalesce(b.STAX_NSETAX, 0) + coalesce(b.STAX_STAMP, 0) + coalesce(b.STAX_TAX1, 0) + "
     "coalesce(b.STAX_TAX3, 0) + coalesce(b.STAX_TOTMINBROK, 0)",
     "0", Account::ServiceTax, Narration::PartyName},
    {"Posting Transaction Tax", "transaction charges", "b.NSETAX", "coalesce(b.NSETAX, 0)", "coalesce(b.STAX_NSETAX, 0)", "0",
     Account::TrnxTax, Narration::CodeAndName},
    {"Posting STT", "STT", "b.STTAMT", "coalesce(b.STTAMT, 0)", "0", "0", Account::Stt, Narration::Stt},
    {"Posting Stampduty", "stamp duty", "b.STAMP", "coalesce(b.STAMP, 0)", "coalesce(b.STAX_STAMP, 0)", "0", Account::StampDuty,
     Narration::PartyName},
    {"Posting TAX1", "TAX1", "b.TAX1", "coalesce(b.TAX1, 0)", "coalesce(b.STAX_TAX1, 0)", "0", Account::TaxDetail,
     Narration::PartyName, "TAX1"},
    {"Posting TAX2", "TAX2", "b.TAX2", "coalesce(b.TAX2, 0)", "coalesce(b.STAX_TAX2, 0)", "0", Account::TaxDetail,
     Narration::PartyName, "TAX2"},
    {"Posting TOTMINBROK", "minimum brokerage", "b.TOTMINBROK", "coalesce(b.TOTMINBROK, 0)", "coalesce(b.STAX_TOTMINBROK, 0)", "0",
     Account::TaxDetail, Narration::PartyName, "TOTMINBROK"},
    {"Posting TAX3", "stamp duty under TAX3", "b.CONTROL_STAMP", "coalesce(b.STAMP, 0)", "coalesce(b.STAX_STAMP, 0)", "0",
     Account::StateStamp, Narration::PartyName},
    // TAX3 that the client's settings did not split into control columns is deducted from the net
    // amount all the same: it goes to the TAX3 account, so the bill balances.
    {nullptr, "TAX3", "CASE WHEN b.CONTROL_TAX3 IS NULL THEN b.TAX3 END", "coalesce(b.TAX3, 0)", "0", "0", Account::TaxDetail,
     Narration::PartyName, "TAX3"},
    {nullptr, "transaction charges under TAX3", "b.CONTROL_TRNX", "coalesce(b.CONTROL_TRNX, 0)", "0", "0", Account::TrnxTax,
     Narration::CodeAndName},
    {nullptr, "TAX1 under TAX3", "b.CONTROL_TAX1", "coalesce(b.CONTROL_TAX1, 0)", "0", "0", Account::TaxDetail,
     Narration::PartyName, "TAX1"},
    {nullptr, "service tax on TAX3", "b.CONTROL_STAX_TAX3", "0", "0", "0", Account::StaxTax3, Narration::PartyName},
    {nullptr, "TAX3", "b.CONTROL_TAX3", "coalesce(b.CONTROL_TAX3, 0)", "0", "0", Account::TaxDetail, Narration::PartyName, "TAX3"},
    {nullptr, "CGST", "b.CGST", "0", "0", "0", Account::Gst, Narration::PartyName, "CGST-"},
    {nullptr, "SGST", "b.SGST", "0", "0", "0", Account::Gst, Narration::PartyName, "SGST-"},
    {nullptr, "IGST", "b.IGST", "0", "0", "0", Account::Gst, Narration::PartyName, "IGST-"},
    {nullptr, "UTT", "b.UTT", "0", "0", "0", Account::Gst, Narration::PartyName, "UTT-"},
};

// SQL text with its bound values in the order they appear.
struct Sql {
    QString text;
    QVariantList args;
    Sql& add(const QString& t, const QVariantList& a = {}) {
        text += t;
        args += a;
        return *this;
    }
    Sql& add(const Sql& s) { return add(s.text, s.args); }
};

QString taxDetailAccount(const PostingRun& run, const QString& taxType) {
    return db::scalar(run.db,
                      QStringLiteral("SELECT CONTROLAC FROM %1 WHERE EXCHANGE = ? AND TAXTYPE = ? LIMIT 1")
                          .arg(run.t(QStringLiteral("TAX_DETAIL"))),
                      {run.taxExchange(), taxType})
        .toString();
}

Sql accountOf(const PostingRun& run, const LedgerAccounts& a, const Member& m) {
    const QString charge = QLatin1String(m.charge);
    switch (m.account) {
    case Account::Client:
        if (a.clearingMember.isEmpty()) return {QStringLiteral("b.CLIENTID"), {}};
        return {QStringLiteral("CASE WHEN b.CLIENTID = ? THEN CAST(? AS varchar) ELSE b.CLIENTID END"),
                {a.clearingMember, db::bindValue(a.clearingBank)}};
    case Account::Futidx:
        return {QStringLiteral("'FUTIDX'"), {}};
    case Account::ServiceTax:
        if (a.serviceTaxPay.isEmpty()) return {QStringLiteral("CAST(? AS varchar)"), {db::bindValue(a.serviceTax)}};
        return {QStringLiteral("CASE WHEN (%1) < 0 THEN CAST(? AS varchar) ELSE CAST(? AS varchar) END").arg(charge),
                {a.serviceTaxPay, db::bindValue(a.serviceTax)}};
    case Account::TrnxTax:
        return {QStringLiteral("CAST(? AS varchar)"), {db::bindValue(a.trnxTax)}};
    case Account::Stt:
        return {QStringLiteral("CAST(? AS varchar)"), {db::bindValue(a.stt)}};
    case Account::StampDuty:
        if (!a.stampFromTaxMaster) return {QStringLiteral("CAST(? AS varchar)"), {db::bindValue(a.stampDuty)}};
        [[fallthrough]];
    case Account::StateStamp:
        return {QStringLiteral("coalesce((SELECT nullif(st.STAMPCONTROL, '') FROM %1 st WHERE st.CODE = p.STATECODE LIMIT 1), "
                               "CAST(? AS varchar))")
                    .arg(run.t(QStringLiteral("STATEMST"))),
                {db::bindValue(taxDetailAccount(run, QStringLiteral("STAMPDUTY")))}};
    case Account::TaxDetail:
        return {QStringLiteral("CAST(? AS varchar)"), {db::bindValue(taxDetailAccount(run, QLatin1String(m.detail)))}};
    case Account::StaxTax3: {
        const QString account =
            db::scalar(run.db,
                       QStringLiteral("SELECT coalesce(nullif(d.STAX_CONTROLAC_TAX3, ''), x.STAXCD) FROM %1 d, %2 x "
                                      "WHERE d.EXCHANGE = ? AND d.TAXTYPE = 'TAX3' LIMIT 1")
                           .arg(run.t(QStringLiteral("TAX_DETAIL")), run.paraRow()),
                       run.rowArgs() + QVariantList{run.taxExchange()})
                .toString();
        return {QStringLiteral("CAST(? AS varchar)"), {db::bindValue(account)}};
    }
    case Account::Gst:
        return {QStringLiteral("CASE WHEN coalesce(b.DEALING_STATECD, '') <> '' THEN CAST(? AS varchar) || b.DEALING_STATECD END"),
                {QLatin1String(m.detail)}};
    }
    return {};
}

// Where the operator sets the account a member posts to, for a refusal to name.
QString settingOf(const LedgerAccounts& a, const Member& m) {
    const auto taxDetail = [](const QString& type) {
        return QStringLiteral("\"Control A/c\" of %1 in Tax Detail").arg(type);
    };
    switch (m.account) {
    case Account::Client:  // only the clearing member's own bill can lack its account
        return QStringLiteral("\"Clg. Bank for F&O (NSE)\" in Parameters");
    case Account::Futidx:
        return QString();
    case Account::ServiceTax:
        return QStringLiteral("\"Service Tax Chargeable Code\" in Parameters");
    case Account::TrnxTax:
        return QStringLiteral("\"TurnOver Tax Control A/c\" in Parameters");
    case Account::Stt:
        return QStringLiteral("\"STT Control Account\" in Parameters");
    case Account::StampDuty:
        if (!a.stampFromTaxMaster) return QStringLiteral("\"StampDuty Control A/c\" in Parameters");
        [[fallthrough]];
    case Account::StateStamp:
        return QStringLiteral("the stamp control account of the client's state, or ") + taxDetail(QStringLiteral("STAMPDUTY"));
    case Account::TaxDetail:
        return taxDetail(QLatin1String(m.detail));
    case Account::StaxTax3:
        return QStringLiteral("\"STAX Control A/c\" of TAX3 in Tax Detail, or \"Service Tax Chargeable Code\" in Parameters");
    case Account::Gst:
        return QStringLiteral("the dealing state of the bill: the state code of the client's branch in the branch master "
                              "(STCODE), or the company's default state code (DEF_STCODE)");
    }
    return QString();
}

Sql narrationOf(const PostingRun& run, const Member& m) {
    switch (m.narration) {
    case Narration::Bill:
        return {QStringLiteral("concat(CAST(? AS varchar), CAST(? AS varchar), ') ', to_char(b.BDATE, 'DD-MM-YYYY'))"),
                {run.billType == QLatin1String("FEXP") ? QStringLiteral("Future Expiry Bill (")
                                                       : QStringLiteral("Daily SLB Prem/Disc Bill ("),
                 run.exchange}};
    case Narration::PartyName:
        return {QStringLiteral("p.PAR_NAME"), {}};
    case Narration::CodeAndName:
        return {QStringLiteral("concat(b.CLIENTID, '-', substr(p.PAR_NAME, 1, 35))"), {}};
    case Narration::Stt:
        return {QStringLiteral("concat(p.PAR_NAME, CAST(? AS varchar))"),
                {run.exchange == QLatin1String("NFO") ? QStringLiteral(" (NFOSTT)") : QStringLiteral(" (BFOSTT)")}};
    }
    return {};
}

// The day's bills: FROM and WHERE on alias b (and p, the client's master row).
Sql dayBills(const PostingRun& run) {
    Sql s;
    s.add(QStringLiteral(" FROM %1 b LEFT JOIN %2 p ON p.PAR_CODE = b.CLIENTID WHERE ")
              .arg(run.t(run.billTable), run.t(QStringLiteral("PARTYMST"))));
    s.add(run.billFilter(), run.billArgs());
    return s;
}

// The condition of a bill the member posts from.
QString due(const Member& m) {
    return m.clientEntry ? QStringLiteral("true") : QStringLiteral("coalesce(%1, 0) <> 0").arg(QLatin1String(m.charge));
}

// The member's bills.
Sql billsOf(const PostingRun& run, const Member& m) {
    return dayBills(run).add(QStringLiteral(" AND ") + due(m));
}

// What the members ask of the day's bills before any entry, in one pass over them: whether any bill
// has the member's charge, and a bill (the first by number) whose charge has no account.
struct MemberFacts {
    bool any = false;
    QString unposted;
};

QList<MemberFacts> readMemberFacts(const PostingRun& run, const QList<Sql>& accounts) {
    Sql s;
    s.add(QStringLiteral("SELECT "));
    qsizetype i = 0;
    for (const Member& m : kMembers) {
        if (i > 0) s.add(QStringLiteral(", "));
        s.add(QStringLiteral("coalesce(bool_or(%1), false), min(b.BILLNO) FILTER (WHERE %1 AND coalesce(").arg(due(m)));
        s.add(accounts.at(i++)).add(QStringLiteral(", '') = '')"));
    }
    s.add(dayBills(run));
    db::Query q(run.db, s.text, s.args);
    q.next();
    QList<MemberFacts> facts;
    for (int n = 0; n < static_cast<int>(i); ++n) facts << MemberFacts{q.value(2 * n).toBool(), q.text(2 * n + 1)};
    return facts;
}

void post(const PostingRun& run, const Member& m, const Sql& account) {
    const bool own = m.clientEntry;
    Sql s;
    s.add(QStringLiteral("INSERT INTO %1 (SEGMENT, PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, SCRIPCD, TRN_TYPE, TR_DATE, "
                         "VALUE_DATE, TRN_FLAG, BROK, STAX, WNSETAX, ETAX_CLIENT, SETTNO, USERID, CHNGDATE, CHNGTIME, MACHINEIP)\n"
                         "SELECT CAST(? AS varchar), ")
              .arg(run.t(QStringLiteral("PARTYTRN"))),
          {run.exchange});
    s.add(account).add(QStringLiteral(", b.BILLDATE, ")).add(narrationOf(run, m));
    const QString c = QStringLiteral("coalesce(%1, 0)").arg(QLatin1String(m.charge));
    s.add(QStringLiteral(", CASE WHEN %1 < 0 THEN -%1 ELSE 0 END, CASE WHEN %1 > 0 THEN %1 ELSE 0 END, b.BILLNO, ?, 'F', "
                         "b.BDATE, b.BDATE, ?, %2, %3, %4, %5, ?, ?, current_date, to_char(localtimestamp, 'HH24:MI:SS'), ?")
              .arg(c, QLatin1String(m.base), QLatin1String(m.stax), QLatin1String(m.wnsetax),
                   own ? QStringLiteral("NULL") : QStringLiteral("b.CLIENTID")),
          {own || m.account == Account::Futidx ? QStringLiteral("SLB") : QStringLiteral("F&ODIF"),
           own ? QVariant(QStringLiteral("S")) : QVariant(), db::bindValue(run.letter), run.user, db::bindValue(run.machineIp)});
    s.add(billsOf(run, m));
    db::execute(run.db, s.text, s.args);
}

}  // namespace

LedgerAccounts readLedgerAccounts(const PostingRun& run) {
    LedgerAccounts a;
    db::Query q(run.db,
                QStringLiteral("SELECT x.STAXCD, x.STAXPAY, x.NSETAXCD, x.FOSTTCONTROLACCOUNT, x.STAMPDUTYCONTROL, x.FOCMID, "
                               "x.FOCLGBANK, (SELECT y.FOSTAMPINTAXMST FROM %2 y) FROM %1 x")
                    .arg(run.paraRow(), run.parametersRow()),
                run.rowArgs() + run.rowArgs());
    if (!q.next())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("The exchange %1 has no parameters. Nothing was posted.").arg(run.exchange));
    a.serviceTax = q.text(0).trimmed();
    a.serviceTaxPay = q.text(1).trimmed();
    a.trnxTax = q.text(2).trimmed();
    a.stt = q.text(3).trimmed();
    a.stampDuty = q.text(4).trimmed();
    a.clearingMember = q.text(5).trimmed();
    a.clearingBank = q.text(6).trimmed();
    a.stampFromTaxMaster = q.text(7) == QLatin1String("Y");
    return a;
}

void postLedger(const PostingRun& run, const LedgerAccounts& accounts) {
    // Every entry but the client's own joins the client master: a bill of a client missing there
    // would post its net amount without its counter entries.
    Sql orphan;
    orphan.add(QStringLiteral("SELECT b.CLIENTID FROM %1 b WHERE ").arg(run.t(run.billTable)));
    orphan.add(run.billFilter(), run.billArgs());
    orphan.add(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 p WHERE p.PAR_CODE = b.CLIENTID) LIMIT 1")
                   .arg(run.t(QStringLiteral("PARTYMST"))));
    const QVariant missing = db::scalar(run.db, orphan.text, orphan.args);
    if (missing.isValid())
        throw common::Refusal(QStringLiteral("Validate"),
                              QStringLiteral("Client %1 is not in the client master. Nothing was posted.").arg(missing.toString()),
                              ui::Icon::Warning);
    QList<Sql> accountOfMember;
    for (const Member& m : kMembers) accountOfMember << accountOf(run, accounts, m);
    const QList<MemberFacts> facts = readMemberFacts(run, accountOfMember);
    for (qsizetype i = 0; i < facts.size(); ++i)
        if (!facts.at(i).unposted.isEmpty()) {
            const QString setting = settingOf(accounts, kMembers[i]);
            throw common::Refusal(QStringLiteral("Validate"),
                                  QStringLiteral("No ledger account for %1 (bill %2).%3 Nothing was posted.")
                                      .arg(QLatin1String(kMembers[i].name), facts.at(i).unposted,
                                           setting.isEmpty() ? QString()
                                                             : QStringLiteral(" Set %1 for the exchange %2.").arg(setting, run.exchange)),
                                  ui::Icon::Warning);
        }
    // A member no bill has a charge for posts nothing: its statement is left out.
    for (qsizetype i = 0; i < facts.size(); ++i) {
        const Member& m = kMembers[i];
        if (m.caption) run.show(QLatin1String(m.caption));
        if (m.clientEntry || facts.at(i).any) post(run, m, accountOfMember.at(i));
    }
}

}  // namespace bills
