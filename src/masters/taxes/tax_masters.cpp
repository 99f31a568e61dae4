/*
 * Reads, checks and stores the tax set-up, and starts the STT build for a trade date. Tax details
 * are kept by exchange and tax type, rates by code and dated period, and a third set of dated rows
 * by tax code alone. Input that fails a check is refused by an exception before the first write.
 * Saving a rate, replacing the rows of a tax code and building STT each run in a transaction of
 * their own, while the single-table helpers open none. Period texts and grid dates share one fixed
 * format, which the parsing and the test for an open last row rely on.
 */
#include "masters/taxes/tax_masters.h"

#include "common/day_lock.h"
#include "common/exchange_params.h"
#include "common/refusal.h"
#include "common/text/number_text.h"
#include "masters/taxes/stt_statement.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"
#include "schema/installer/installer.h"

namespace taxes {

namespace {

// Ten characters for a four-digit year, which Period::fromText counts on. The 'dd-mm-yyyy' given
// to to_date in saveStaxRows is the database's spelling of the same format.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");
// Marks a period with no known end. addStaxRow recognises the open row by this date's text, so the
// default row in staxRows has to end on the same day.
const QDate kOpenEnd{2050, 12, 31};

// Always throws, so callers go on without a return after it.
[[noreturn]] void refuse(const QString& title, const QString& text) {
    throw common::Refusal(title, text, ui::Icon::Information);
}

// A typed number, or nothing for an empty box; refused when it is not a number.
QVariant typedNumber(const QString& text, const QString& caption) {
    // An empty box gives an empty QVariant, not 0, which keeps "no value" apart from a typed zero.
    if (text.trimmed().isEmpty()) return {};
    QString n;
    if (!common::readNumber(text, &n)) refuse(QStringLiteral("Validate"), caption + QStringLiteral(" is not a number!"));
    return n;
}

// Every statement using this text binds code, exchange, tax type, from and to in this order. Both
// dates must match exactly; a period that merely contains or overlaps them is not found.
const QString kRateKey = QStringLiteral("CLIENTCD = ? AND EXCHANGE = ? AND TAXTYPE = ? AND DATEFROM = ? AND DATETO = ?");

}  // namespace

void ensureTaxTables(const Schema& s) {
    schema::Ddl ddl(s.db, s.owner);
    // The table comes before the ensureColumn call for TAX_DETAIL further down, which needs it to
    // exist.
    ddl.ensureTable(QStringLiteral("TAX_DETAIL"),
                    QStringLiteral("(EXCHANGE varchar(6), TAXTYPE varchar(10), NARRATION varchar(15), CONTROLAC varchar(10), "
                                   "ROUNDOFF varchar(1), ONEXP varchar(1) DEFAULT 'N')"));
    ddl.ensureColumn(QStringLiteral("TAXMASTER"), QStringLiteral("MIN_TAX"), QStringLiteral("numeric(14,2)"));
    ddl.ensureColumn(QStringLiteral("TAXMASTER"), QStringLiteral("SEP_TAX3"), QStringLiteral("varchar(3)"));
    ddl.ensureColumn(QStringLiteral("TAX_DETAIL"), QStringLiteral("STAX_CONTROLAC_TAX3"), QStringLiteral("varchar(10)"));
}

bool stateCodeExists(const Schema& s, const QString& code) { return schema::StateCodeExists(s.db, s.owner, code); }

std::optional<TaxDetailRow> findTaxDetail(const Schema& s, const QString& exchange, const QString& taxType) {
    // Blank or null flags are read as 'N', so callers need not handle a third state. The exchange
    // is compared as given, without a default for a blank one.
    db::Query q(s.db,
                QStringLiteral("SELECT NARRATION, CONTROLAC, STAX_CONTROLAC_TAX3, coalesce(nullif(ROUNDOFF, ''), 'N'), "
                               "coalesce(nullif(ONEXP, ''), 'N'), coalesce(nullif(GST, ''), 'N') FROM %1 "
                               "WHERE EXCHANGE = ? AND TAXTYPE = ?")
                    .arg(s.table(QStringLiteral("TAX_DETAIL"))),
                {exchange, taxType});
    if (!q.next()) return std::nullopt;
    return TaxDetailRow{exchange, taxType, q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
}

void saveTaxDetail(const Schema& s, const TaxDetailRow& d) {
    // The two key columns stand last, which fits both the WHERE of the UPDATE and the column list
    // of the INSERT, so one list serves both statements.
    const QVariantList values{d.narration, d.controlAc, db::bindValue(d.staxControlAc), d.roundOff, d.onExp, d.gst,
                              d.exchange, d.taxType};
    const QString table = s.table(QStringLiteral("TAX_DETAIL"));
    // Updates first and inserts only when no row was changed, so saving the same exchange and tax
    // type again does not add a second row.
    if (db::execute(s.db,
                    QStringLiteral("UPDATE %1 SET NARRATION = ?, CONTROLAC = ?, STAX_CONTROLAC_TAX3 = ?, ROUNDOFF = ?, "
                                   "ONEXP = ?, GST = ? WHERE EXCHANGE = ? AND TAXTYPE = ?")
                        .arg(table),
                    values) == 0)
        db::execute(s.db,
                    QStringLiteral("INSERT INTO %1 (NARRATION, CONTROLAC, STAX_CONTROLAC_TAX3, ROUNDOFF, ONEXP, GST, EXCHANGE, "
                                   "TAXTYPE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    values);
}

// For example "01-04-2023-31-03-2024": the first date takes positions 0 to 9, the joining dash 10,
// the second date 11 to 20.
QString Period::text() const { return from.toString(kDateFormat) + QLatin1Char('-') + to.toString(kDateFormat); }

std::optional<Period> Period::fromText(const QString& text) {
    // Cuts by position rather than at the dash, because the dates contain dashes themselves.
    const Period p{QDate::fromString(text.mid(0, 10), kDateFormat), QDate::fromString(text.mid(11, 10), kDateFormat)};
    if (!p.from.isValid() || !p.to.isValid()) return std::nullopt;
    return p;
}

QList<Period> ratePeriods(const Schema& s, const QString& exchange, const QString& taxType, const QString& code) {
    // ROWKEY settles the order of periods that start on the same day, so the list comes out the
    // same each time.
    db::Query q(s.db,
                QStringLiteral("SELECT DATEFROM, DATETO FROM %1 WHERE TAXTYPE = ? AND EXCHANGE = ? AND CLIENTCD = ? "
                               "ORDER BY DATEFROM, ROWKEY")
                    .arg(s.table(QStringLiteral("TAXMASTER"))),
                {taxType, exchange, code});
    QList<Period> out;
    while (q.next()) out.append(Period{q.date(0), q.date(1)});
    return out;
}

std::optional<TaxRate> findRate(const Schema& s, const QString& exchange, const QString& taxType, const QString& code,
                                const Period& period) {
    // If several rows share the key, the one with the highest ROWKEY wins. Blank values of
    // ROUNDOFF and SPFLAG get a default, while SEP_TAX3 and CODETYPE get theirs only when null.
    db::Query q(s.db,
                QStringLiteral("SELECT TAXPER, NARRATION, coalesce(nullif(ROUNDOFF, ''), 'N'), FUTPER, OPTPER, MAX_TAX, MIN_TAX, "
                               "coalesce(nullif(SPFLAG, ''), 'SP'), coalesce(SEP_TAX3, '000'), coalesce(CODETYPE, 'CLIENT') "
                               "FROM %1 WHERE %2 ORDER BY ROWKEY DESC LIMIT 1")
                    .arg(s.table(QStringLiteral("TAXMASTER")), kRateKey),
                {code, exchange, taxType, period.from, period.to});
    if (!q.next()) return std::nullopt;
    // A null amount becomes empty text rather than "0", so that loading a rate and saving it again
    // keeps the box empty.
    const auto num = [&q](int c) { return q.isNull(c) ? QString() : db::decimalToText(q.dec(c)); };
    TaxRate r;
    r.exchange = exchange;
    r.taxType = taxType;
    r.code = code;
    r.period = period;
    r.taxPer = num(0);
    r.narration = q.text(1);
    r.roundOff = q.text(2);
    r.futPer = num(3);
    r.optPer = num(4);
    r.maxTax = num(5);
    r.minTax = num(6);
    r.spFlag = q.text(7);
    r.sepTax3 = q.text(8);
    r.codeType = q.text(9);
    return r;
}

QDate latestPeriodEnd(const Schema& s, const QString& exchange, const QString& taxType, const QString& code) {
    // max over no rows is null, which toDate turns into an invalid date. In saveRate that differs
    // from any valid period end, so a split with no stored period is refused.
    return db::scalar(s.db,
                      QStringLiteral("SELECT max(DATETO) FROM %1 WHERE TAXTYPE = ? AND EXCHANGE = ? AND CLIENTCD = ?")
                          .arg(s.table(QStringLiteral("TAXMASTER"))),
                      {taxType, exchange, code})
        .toDate();
}

// Works in three ways. With newFrom, the stored period is cut short and the typed values go into a
// new open-ended one. Without it, the row with exactly this key is updated, or inserted if there
// is none. A split reports Added, like a plain insert.
RateSave saveRate(const Schema& s, const TaxRate& r, const std::optional<QDate>& newFrom) {
    // Only the tax percentage is compulsory; the other four numbers may be left empty.
    if (r.taxPer.trimmed().isEmpty()) refuse(QStringLiteral("Validate"), QStringLiteral("Tax % is Missing!"));
    const QVariant taxPer = typedNumber(r.taxPer, QStringLiteral("Tax %"));
    const QVariant futPer = typedNumber(r.futPer, QStringLiteral("Future %"));
    const QVariant optPer = typedNumber(r.optPer, QStringLiteral("Option %"));
    const QVariant maxTax = typedNumber(r.maxTax, QStringLiteral("Maximum"));
    const QVariant minTax = typedNumber(r.minTax, QStringLiteral("Minmum"));
    // The new start must lie after the old one, so the shortened period keeps at least one day.
    if (newFrom && (!newFrom->isValid() || *newFrom <= r.period.from))
        refuse(QStringLiteral("Validate"), QStringLiteral("Invalid Date Entered!"));
    const QString table = s.table(QStringLiteral("TAXMASTER"));
    // These nine values open both the INSERT and the UPDATE in the same column order; each
    // statement adds its key values behind them.
    const QVariantList values{r.narration, r.roundOff, r.spFlag, futPer, optPer, taxPer, maxTax, minTax, r.sepTax3};
    // CODETYPE is written only here. The UPDATE below does not set it, so an existing row keeps
    // the one it has.
    const auto insert = [&](const Period& p) {
        db::execute(s.db,
                    QStringLiteral("INSERT INTO %1 (NARRATION, ROUNDOFF, SPFLAG, FUTPER, OPTPER, TAXPER, MAX_TAX, MIN_TAX, "
                                   "SEP_TAX3, CLIENTCD, EXCHANGE, TAXTYPE, DATEFROM, DATETO, CODETYPE) VALUES (?, ?, ?, "
                                   "?::numeric, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    values + QVariantList{r.code, r.exchange, r.taxType, p.from, p.to, r.codeType});
    };
    db::Transaction tx(s.db);
    RateSave outcome = RateSave::Added;
    if (newFrom) {
        // The chain of periods stays whole: only the latest period is ended, and the new one follows it.
        if (latestPeriodEnd(s, r.exchange, r.taxType, r.code) != r.period.to)
            throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Latest Date Range Must Be Selected"));
        // Splitting 01-04-2023 to 31-12-2050 at 01-04-2024 ends the old row on 31-03-2024 and
        // starts the new one the next day, leaving neither gap nor overlap. Only DATETO changes,
        // so the old row keeps its own rates for past dates.
        db::execute(s.db, QStringLiteral("UPDATE %1 SET DATETO = ? WHERE %2").arg(table, kRateKey),
                    {newFrom->addDays(-1), r.code, r.exchange, r.taxType, r.period.from, r.period.to});
        // Inserted after the old row is shortened; the new period always runs to the open end,
        // whatever end the old one had.
        insert(Period{*newFrom, kOpenEnd});
    } else if (db::execute(s.db,
                           QStringLiteral("UPDATE %1 SET NARRATION = ?, ROUNDOFF = ?, SPFLAG = ?, FUTPER = ?::numeric, "
                                          "OPTPER = ?::numeric, TAXPER = ?::numeric, MAX_TAX = ?::numeric, MIN_TAX = ?::numeric, "
                                          "SEP_TAX3 = ? WHERE %2")
                               .arg(table, kRateKey),
                           values + QVariantList{r.code, r.exchange, r.taxType, r.period.from, r.period.to}) > 0) {
        outcome = RateSave::Updated;
    } else {
        insert(r.period);
    }
    tx.commit();
    return outcome;
}

int deleteRate(const Schema& s, const QString& exchange, const QString& taxType, const QString& code, const Period& p) {
    // Returns the number of rows removed, 0 when the key is not found. Neighbouring periods keep
    // their dates, so deleting one from the middle leaves a gap.
    return db::execute(s.db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(s.table(QStringLiteral("TAXMASTER")), kRateKey),
                       {code, exchange, taxType, p.from, p.to});
}

// Builds a list of "code-name" texts from several tables, source after source. Order matters
// within the list, and a code found in two sources appears twice.
QStringList staxCodeChoices(const Schema& s) {
    const QString party = s.table(QStringLiteral("PARTYMST"));
    const auto choices = [&](const QString& sql, const QVariantList& args = {}) {
        QStringList out;
        db::Query q(s.db, sql, args);
        while (q.next()) out << q.text(0);
        return out;
    };
    // The inner join drops accounts that have no row in PARTYMST. %1 stands twice, so one arg
    // fills both the selected column and the join.
    const QString named = QStringLiteral("SELECT concat(a.%1, '-', p.PAR_NAME) FROM %2 a JOIN %3 p ON p.PAR_CODE = a.%1");
    QStringList out;
    out << choices(named.arg(QStringLiteral("NSETAXCD"), s.table(QStringLiteral("PARA")), party) + QStringLiteral(" LIMIT 1"));
    // A placeholder entry, not a code; saveStaxRows refuses it.
    out << QStringLiteral("Select");
    out << choices(named.arg(QStringLiteral("NSETAXCD"), s.table(QStringLiteral("PARA_FIXES")), party));
    out << choices(named.arg(QStringLiteral("STAMPDUTYCONTROL"), s.table(QStringLiteral("PARA")), party) + QStringLiteral(" LIMIT 1"));
    out << choices(QStringLiteral("SELECT DISTINCT concat(STAMPCONTROL, '-', CODE) FROM %1 WHERE STAMPCONTROL IS NOT NULL ORDER BY 1")
                       .arg(s.table(QStringLiteral("STATEMST"))));
    // One query for each exchange keeps its tax types together, sorted within the exchange.
    for (const char* ex : {"FO", "BFO", "MFO"})
        out << choices(QStringLiteral("SELECT concat(CONTROLAC, '-', TAXTYPE) FROM %1 WHERE EXCHANGE = ? ORDER BY TAXTYPE")
                           .arg(s.table(QStringLiteral("TAX_DETAIL"))),
                       {QString::fromLatin1(ex)});
    // The GST components, which no account list names.
    out << QStringLiteral("CGST-Central GST") << QStringLiteral("SGST-State GST") << QStringLiteral("IGST-Integrated GST")
        << QStringLiteral("UTT-Union Territory Tax");
    return out;
}

QList<StaxRow> staxRows(const Schema& s, const QString& code) {
    // A null rate is read as 0.
    db::Query q(s.db,
                QStringLiteral("SELECT DATEFROM, DATETO, FLAG, coalesce(TAXPER, 0) FROM %1 WHERE TAXCODE = ? ORDER BY DATEFROM")
                    .arg(s.table(QStringLiteral("STAXMASTER"))),
                {code});
    QList<StaxRow> out;
    while (q.next())
        out.append({q.date(0).toString(kDateFormat), q.date(1).toString(kDateFormat), q.text(2), db::decimalToText(q.dec(3))});
    // A code without rows gets one starting row in memory; nothing is stored until saveStaxRows.
    // Its end is the open end, so addStaxRow can split it at once.
    if (out.isEmpty()) out.append({QStringLiteral("01-01-2000"), QStringLiteral("31-12-2050"), QStringLiteral("N"), QStringLiteral("0")});
    return out;
}

// Replaces all rows of the code with the given list. An empty list passes the checks and so
// removes the code's rows.
void saveStaxRows(const Schema& s, const QString& code, const QList<StaxRow>& rows) {
    if (code.isEmpty() || code == QLatin1String("Select")) refuse(QStringLiteral("Validate"), QStringLiteral("Tax Code is Missing!"));
    // All rows are checked before the delete. A row fresh from addStaxRow has an empty rate and is
    // refused here until one is typed.
    for (const StaxRow& r : rows)
        if (r.from.trimmed().isEmpty() || r.to.trimmed().isEmpty() || r.flag.trimmed().isEmpty() || r.rate.trimmed().isEmpty())
            refuse(QStringLiteral("Validate"), QStringLiteral("All Fields are Mandatory!"));
    const QString table = s.table(QStringLiteral("STAXMASTER"));
    // Delete and inserts belong to one transaction: if the database rejects a date or rate
    // halfway, the old rows are not lost.
    db::Transaction tx(s.db);
    db::execute(s.db, QStringLiteral("DELETE FROM %1 WHERE TAXCODE = ?").arg(table), {code});
    for (const StaxRow& r : rows)
        db::execute(s.db,
                    QStringLiteral("INSERT INTO %1 (TAXCODE, DATEFROM, DATETO, FLAG, TAXPER) VALUES (?, to_date(?, 'dd-mm-yyyy'), "
                                   "to_date(?, 'dd-mm-yyyy'), ?, ?::numeric)")
                        .arg(table),
                    {code, r.from.trimmed(), r.to.trimmed(), r.flag, common::leadingNumber(r.rate)});
    tx.commit();
}

bool addStaxRow(QList<StaxRow>& rows, const QDate& serverDate) {
    // Only an open last row can be split. An empty list, or a last row that already ends earlier,
    // is left unchanged and gives false.
    if (rows.isEmpty() || rows.last().to != kOpenEnd.toString(kDateFormat)) return false;
    const QDate lastFrom = QDate::fromString(rows.last().from, kDateFormat);
    // Normally the new row starts on the server date. With a last row from 01-04-2024 and server
    // date 15-06-2024, the old row ends on 14-06-2024. If the server date is 01-04-2024 or
    // earlier, the new row starts on 02-04-2024, so the old one still covers its first day.
    const QDate from = lastFrom.isValid() && serverDate <= lastFrom ? lastFrom.addDays(1) : serverDate;
    rows.last().to = from.addDays(-1).toString(kDateFormat);
    rows.append({from.toString(kDateFormat), kOpenEnd.toString(kDateFormat), QStringLiteral("Y"), QString()});
    return true;
}

// Lists the clients who traded that day and have at least one charge switched off, with all six
// flags. The tax1 and tax2 arguments only decide whether those two flags can bring a client into
// the list; their values are returned either way.
QList<ClientTaxFlags> clientsWithChargesOff(const Schema& s, const QDate& tradeDate, const QString& exchange,
                                            const QString& client, bool tax1, bool tax2) {
    // A blank FOSTAX counts as 'Y', but the other flags count as 'N' when blank, so a client with
    // one of those unset is listed too. The selected columns use the same defaults and must be
    // changed together with these.
    QString off = QStringLiteral("coalesce(nullif(p1.FOSTAX, ''), 'Y') = 'N' OR coalesce(nullif(p1.FONSETAX, ''), 'N') = 'N' "
                                 "OR coalesce(nullif(p1.STAMPDUTYAPPLIED, ''), 'N') = 'N' OR coalesce(nullif(p1.FOSTT, ''), 'N') = 'N'");
    if (tax1) off += QStringLiteral(" OR coalesce(nullif(p1.FO_TAX1, ''), 'N') = 'N'");
    if (tax2) off += QStringLiteral(" OR coalesce(nullif(p1.FO_TAX2, ''), 'N') = 'N'");
    QVariantList args{tradeDate, exchangeOrNfo(exchange)};
    QString only;
    if (!client.trimmed().isEmpty()) {
        // Placed directly behind the exchange condition, because its value is appended after the
        // date and the exchange.
        only = QStringLiteral(" AND t.CLIENTCODE = ?");
        args << client.trimmed();
    }
    // The filter on null FOCMID is needed: a single null inside NOT IN would make the test fail
    // for every client. The brackets around the OR chain keep it from bypassing the date and
    // exchange conditions. Clients without a settings row do not appear, because the join is an
    // inner one.
    db::Query q(s.db,
                QStringLiteral("SELECT DISTINCT t.CLIENTCODE, coalesce(nullif(p1.FOSTAX, ''), 'Y'), coalesce(nullif(p1.FONSETAX, ''), 'N'), "
                               "coalesce(nullif(p1.STAMPDUTYAPPLIED, ''), 'N'), coalesce(nullif(p1.FOSTT, ''), 'N'), "
                               "coalesce(nullif(p1.FO_TAX1, ''), 'N'), coalesce(nullif(p1.FO_TAX2, ''), 'N') "
                               "FROM %1 t JOIN %2 p1 ON p1.PAR_CODE = t.CLIENTCODE AND coalesce(nullif(p1.EXCHANGE, ''), 'NFO') = "
                               "coalesce(nullif(t.EXCHANGE, ''), 'NFO') WHERE t.TRADE_DATE = ? AND t.CLIENTCODE IS NOT NULL "
                               "AND coalesce(nullif(t.EXCHANGE, ''), 'NFO') = ?%3 AND t.CLIENTCODE NOT IN (SELECT FOCMID FROM %4 "
                               "WHERE FOCMID IS NOT NULL) AND (%5) ORDER BY 1")
                    .arg(s.table(QStringLiteral("SLBTRNMAST")), s.table(QStringLiteral("PARTYMST_FIXES")), only,
                         s.table(QStringLiteral("PARA")), off),
                args);
    QList<ClientTaxFlags> out;
    while (q.next()) out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6)});
    return out;
}

void runSttCalculation(const Schema& s, const SttRun& run) {
    // Resolved once, so the lock check, the posting check and the build all work on the same
    // exchange.
    const QString exchange = exchangeOrNfo(run.exchange);
    if (common::IsDateLocked(run.tradeDate, run.userId, exchange)) refuse(QStringLiteral("Validate"), common::kDateLockedText);
    const QString letter = common::GetExchangeLetter(exchange);
    // An exchange without a letter skips this check. Otherwise one 'FSTT' row in PARTYTRN for the
    // date and letter is enough to refuse, which keeps the statement in line with what was posted.
    if (!letter.isEmpty() &&
        db::exists(s.db,
                   QStringLiteral("SELECT 1 FROM %1 WHERE TR_DATE = ? AND BILLNO = 'FSTT' AND SETTNO = ?")
                       .arg(s.table(QStringLiteral("PARTYTRN"))),
                   {run.tradeDate, letter}))
        refuse(QStringLiteral("Validate"), QStringLiteral("STT Posted for this Date!,Changes Not Allowed"));
    // The options rate is taken from the run as given, while the futures rate follows from the
    // trade date.
    const SttRates rates{run.optionsRate, futuresSttRate(run.tradeDate, run.newSttDate)};
    // The builders delete first and insert afterwards without a transaction of their own. This one
    // makes the replacement whole: if a build throws, commit is not reached and the earlier
    // statement stays.
    db::Transaction tx(s.db);
    common::lockDay(s.db, s.owner, exchange, run.tradeDate);
    // The custodian build writes STTFILEFOC and the other STTFILEFO, so a run of one leaves the
    // other's statement as it was.
    if (run.custodian)
        BuildCustodianSttFile(s, run.tradeDate, rates, run.excluded1, run.excluded2, exchange, run.companyName);
    else
        BuildSttFile(s, run.tradeDate, rates, run.excluded1, run.excluded2, QStringLiteral("SLBTRNMAST"), exchange,
                     run.companyName);
    tx.commit();
}

}  // namespace taxes
