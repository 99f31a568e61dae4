/*
 * Loads from the database what the derivatives contract notes print for one day. An installation
 * (company, parameter and station rows, levy narrations, tax rate) is read first and handed in;
 * the day loaders then build a map from client code to that client's figures. Trades arrive either
 * whole, through loadFoTrades, or client by client through FoTradeStream, which reads one ordered
 * statement forward and so needs its clients asked in list order. The remaining sources are read
 * once per source for the whole set of clients and dealt out to clients already in the map, so the
 * map must hold its clients before that step runs.
 */
#include "notes/html/fo_note_data.h"

#include "common/exchange_params.h"
#include "notes/html/fo_note_profiles.h"
#include "notes/html/html_numbers.h"
#include "platform/db/db.h"

namespace notes {

namespace {

using db::Decimal;

const QString kNfo = QStringLiteral("NFO");

QString text(const Row& r, const char* col) { return r.value(QLatin1String(col)).toString(); }

// The day's clients a statement is narrowed to: those holding a number of the day (the table the
// run lists), or the one client asked for.
struct ClientSet {
    // Parenthesised right-hand side of an IN, with its own placeholders. args holds their values
    // in the same order, so the two must change together.
    QString sql;
    QVariantList args;
};

// A named client wins over the custodian flag, and no number table is read for it. Otherwise the
// set is a subquery on the day's number table, where a row without an exchange counts as NFO. The
// owner prefix is already filled in here, so the text can be put into a larger statement as it
// stands.
ClientSet clientSet(const QString& o, const FoDayRequest& r) {
    ClientSet s;
    if (!r.client.isEmpty()) {
        s.sql = QStringLiteral("(?)");
        s.args = {r.client};
    } else if (r.custodian) {
        s.sql = QStringLiteral("(SELECT PARTY_CD FROM %1FOCPARTYCONT WHERE PDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?)").arg(o);
        s.args = {r.day, r.exchange};
    } else {
        s.sql = QStringLiteral("(SELECT PARTY_CD FROM %1FOPARTYCONT WHERE PDATE = ? AND coalesce(EXCHANGE, 'NFO') = ?)").arg(o);
        s.args = {r.day, r.exchange};
    }
    return s;
}

QList<Row> rowsOf(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    db::Query q(db);
    // Streaming is chosen before exec, since it governs how the statement that follows is fetched.
    q.streamRows();
    q.exec(sql, args);
    return readRows(q);
}

// The normal trade book: the legs of the day on the exchange, each with the client's one number
// of the day (the lowest serial, so two number rows never double a trade). Without "Including
// BF/CF" a brought- or carried-forward leg stays out, and so does a leg whose trade time says BF
// or CF. The filters are written so that the planner can count their rows from the columns'
// statistics: it then joins the day's clients once, not each trade.
QString normalTradeSql(const QString& o, bool oneClient, bool includeBfCf) {
    // Placeholders run in text order: number date, its exchange test, trade date, its exchange
    // test, then the client if one is asked; tradeStatement lists its values to match. Both joins
    // are inner, so a trade whose client has no master row or no number of the day drops out.
    // TOTAL is signed as cash: buying 50 at 100 gives -5000, selling 50 at 100 gives 5000. An
    // option struck at 18000.00 is named with -18000- because trim_scale drops the trailing zeros.
    // ORDER BY 7 is SECNAME; CLIENTCODE must stay the first sort key, as FoTradeStream relies on
    // it.
    return QStringLiteral(
               "SELECT f.CLIENTCODE, f.ORDERNO, f.ORDER_TIME, f.TRADENO, "
               "CASE WHEN f.TRADESTATUS IN ('BF', 'CF') THEN f.TRADESTATUS ELSE f.TRADE_TIME END AS TRADE_TIME, c.CONTNO, "
               "CASE WHEN substr(f.INSTRUMENT_TYPE, 1, 3) IN ('SLB', 'FUT') THEN f.SECURITYNAME "
               "ELSE concat(f.SECURITYNAME, '-', trim_scale(f.STRIKEPRICE), '-', f.OPTIONTYPE) END AS SECNAME, "
               "CASE WHEN f.TRN_QTY > 0 THEN 'BUY' ELSE 'SELL' END AS BUYSALE, f.TRN_QTY, f.TRADEPRICE, f.TRN_BROK, "
               "0 - f.TRN_QTY * f.TRADEPRICE AS TOTAL "
               "FROM %1SLBTRNMAST f JOIN %1PARTYMST p ON p.PAR_CODE = f.CLIENTCODE "
               "JOIN (SELECT DISTINCT ON (PARTY_CD) PARTY_CD, CONTNO FROM %1FOPARTYCONT "
               "WHERE PDATE = ? AND %4 ORDER BY PARTY_CD, CONTSLNO NULLS LAST, CONTNO) c "
               "ON c.PARTY_CD = f.CLIENTCODE "
               "WHERE f.TRADE_DATE = ? AND %5 %2AND %3 "
               "ORDER BY f.CLIENTCODE, 7 NULLS LAST, f.TRADENO, f.ORDERNO, f.TRADE_TIME, f.TRN_QTY")
        .arg(o, oneClient ? QStringLiteral("AND f.CLIENTCODE = ? ") : QString(),
             includeBfCf ? QStringLiteral("f.TRADESTATUS IN ('11', '12', 'AS', 'CL', 'EX', 'BF', 'CF')")
                         : QStringLiteral("f.TRADESTATUS IN ('11', '12', 'AS', 'CL', 'EX') "
                                          "AND (f.TRADE_TIME IS NULL OR f.TRADE_TIME NOT IN ('BF', 'CF'))"),
             onExchange(QString()), onExchange(QStringLiteral("f.")));
}

// The custodian trade book: like trades of a contract and side in one row. Charges and STT are
// summed per contract before they meet the trades, and a contract and side's charges ride on its
// first row only, so no figure is counted twice.
QString custodianTradeSql(const QString& o, bool oneClient) {
    // The client filter sits inside the first subquery, so its placeholder comes second, between
    // the trade date and the three other dates. Moving it means reordering the values in
    // tradeStatement.
    const QString narrow = oneClient ? QStringLiteral("AND t.CLIENTCODE = ? ") : QString();
    // Step g joins trades of equal quantity and price, keeping their lowest trade and order
    // numbers; step o then joins groups that share those numbers and times. Two sales of 50 at 100
    // become one row of quantity -100, TOTAL 10000 and TRADEPRICE 10000 / 100 = 100.00; nullif
    // turns a zero quantity into a NULL price instead of a division error. RN numbers the rows of
    // a contract and side: with charges of 120 over two rows, the first shows 120 and the second
    // 0. STT appears only on the first row of a sale, rounded to a whole number.
    return QStringLiteral(
               "WITH fc AS (SELECT t.*, CASE WHEN t.TRN_QTY > 0 THEN 'BUY' WHEN t.TRN_QTY < 0 THEN 'SELL' END AS BSFLAG "
               "FROM %1FOCTRNMAST t WHERE t.TRADE_DATE = ? AND coalesce(t.TRADESTATUS, ' ') NOT IN ('BF', 'CF', 'CL') %2), "
               "cont AS (SELECT DISTINCT ON (PARTY_CD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG) PARTY_CD, CONTNAME, OPTIONTYPE, "
               "STRIKEPRICE, BSFLAG, CONTSLNO, CONTNO FROM %1FOCPARTYCONT WHERE PDATE = ? "
               "ORDER BY PARTY_CD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG, CONTSLNO NULLS LAST, CONTNO), "
               "chg AS (SELECT CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG, sum(DEBIT) AS DEBIT, sum(BROK) AS BROK, "
               "max(MKTRATE) AS MKTRATE FROM %1CUST_FOCHARGES WHERE TRADE_DATE = ? "
               "GROUP BY CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG), "
               "stt AS (SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTION_TYPE, sum(TOTALSTT) AS TOTALSTT "
               "FROM %1STTFILEFOC WHERE STTDATE = ? GROUP BY CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTION_TYPE), "
               "g AS (SELECT fc.CLIENTCODE, p.SHORTNM, p.PAR_NAME, p.MAPIN, fc.SYMBOL, fc.EXPIRYDATE, "
               "fc.SECURITYNAME AS SECNAME, fc.OPTIONTYPE, fc.STRIKEPRICE, fc.BSFLAG AS BUYSALE, fc.INSTRUMENT_TYPE, "
               "cont.CONTSLNO, cont.CONTNO, sum(fc.TRN_QTY) AS TRN_QTY, sum(greatest(fc.TRN_QTY, 0)) AS BUYQTY, "
               "sum(greatest(-fc.TRN_QTY, 0)) AS SALEQTY, abs(sum(fc.TRN_QTY * fc.TRADEPRICE)) AS TOTAL, "
               "min(fc.TRADE_TIME) AS TRADE_TIME, min(fc.TRADENO) AS TRADENO, min(right(fc.ORDERNO::text, 8)) AS ORDERNO, "
               "min(fc.ORDER_TIME) AS ORDER_TIME "
               "FROM fc JOIN %1PARTYMST p ON p.PAR_CODE = fc.CLIENTCODE "
               "JOIN cont ON cont.PARTY_CD = fc.CLIENTCODE AND cont.CONTNAME = fc.SECURITYNAME "
               "AND cont.OPTIONTYPE = fc.OPTIONTYPE AND cont.STRIKEPRICE = fc.STRIKEPRICE AND cont.BSFLAG = fc.BSFLAG "
               "GROUP BY fc.CLIENTCODE, p.SHORTNM, p.PAR_NAME, p.MAPIN, fc.SYMBOL, fc.EXPIRYDATE, fc.SECURITYNAME, "
               "fc.OPTIONTYPE, fc.STRIKEPRICE, fc.BSFLAG, fc.INSTRUMENT_TYPE, cont.CONTSLNO, cont.CONTNO, fc.TRN_QTY, "
               "fc.TRADEPRICE), "
               "o AS (SELECT CLIENTCODE, SHORTNM, PAR_NAME, MAPIN, SYMBOL, EXPIRYDATE, SECNAME, OPTIONTYPE, STRIKEPRICE, "
               "BUYSALE, INSTRUMENT_TYPE, CONTSLNO, CONTNO, TRADE_TIME, TRADENO, ORDERNO, ORDER_TIME, sum(TRN_QTY) AS TRN_QTY, "
               "sum(BUYQTY) AS BUYQTY, sum(SALEQTY) AS SALEQTY, sum(TOTAL) AS TOTAL, "
               "round(sum(TOTAL) / nullif(abs(sum(TRN_QTY)), 0), 2) AS TRADEPRICE, "
               "row_number() OVER (PARTITION BY CLIENTCODE, SECNAME, OPTIONTYPE, STRIKEPRICE, BUYSALE "
               "ORDER BY TRADENO, TRADE_TIME, ORDERNO) AS RN FROM g "
               "GROUP BY CLIENTCODE, SHORTNM, PAR_NAME, MAPIN, SYMBOL, EXPIRYDATE, SECNAME, OPTIONTYPE, STRIKEPRICE, BUYSALE, "
               "INSTRUMENT_TYPE, CONTSLNO, CONTNO, TRADE_TIME, TRADENO, ORDERNO, ORDER_TIME) "
               "SELECT o.CLIENTCODE, o.SHORTNM, o.PAR_NAME, o.SYMBOL, o.EXPIRYDATE, o.SECNAME, o.OPTIONTYPE, o.STRIKEPRICE, "
               "o.BUYSALE, o.TRN_QTY, o.BUYQTY, o.SALEQTY, o.TOTAL, o.TRADE_TIME, o.TRADENO, o.ORDERNO, o.ORDER_TIME, "
               "o.TRADEPRICE, CASE WHEN o.RN = 1 THEN chg.DEBIT ELSE 0 END AS BROK_STAX, "
               "CASE WHEN o.RN = 1 THEN chg.BROK ELSE 0 END AS TRN_BROK, o.CONTSLNO, "
               "CASE WHEN o.TRN_QTY > 0 OR o.RN > 1 THEN 0 ELSE round(coalesce(stt.TOTALSTT, 0)) END AS TOTALSTT, "
               "to_char(o.EXPIRYDATE, 'MMYYYY') AS SETTNO, "
               "concat(o.SYMBOL, upper(to_char(o.EXPIRYDATE, 'YYMON')), substr(o.INSTRUMENT_TYPE, 1, 3)) AS CONTRACT, "
               "chg.MKTRATE, o.MAPIN, o.CONTNO "
               "FROM o LEFT JOIN chg ON chg.CLIENTCD = o.CLIENTCODE AND chg.CONTNAME = o.SECNAME "
               "AND chg.OPTIONTYPE = o.OPTIONTYPE AND chg.STRIKEPRICE = o.STRIKEPRICE AND chg.BSFLAG = o.BUYSALE "
               "LEFT JOIN stt ON stt.CLIENTCODE = o.CLIENTCODE AND stt.SYMBOL = o.SYMBOL AND stt.EXPIRYDATE = o.EXPIRYDATE "
               "AND stt.STRIKEPRICE = o.STRIKEPRICE AND stt.OPTION_TYPE = o.OPTIONTYPE "
               "ORDER BY o.CLIENTCODE, o.SECNAME NULLS LAST, o.STRIKEPRICE, o.OPTIONTYPE, o.BUYSALE, o.TRADENO, o.ORDERNO")
        .arg(o, narrow);
}

Decimal dec(const QVariant& v) { return numberOf(v); }

}  // namespace

// Builds the key under which loadClientSources files a contract's charges in custByContract, so a
// lookup has to come through here to match. The unit separator keeps neighbouring parts apart:
// without it "AB" with "C" and "A" with "BC" would be one key. A NULL strike becomes an empty
// part, while any other strike is written as a plain number.
QString custodianKey(const QVariant& contract, const QVariant& optionType, const QVariant& strike, const QVariant& side) {
    return contract.toString() + QLatin1Char('\x1f') + optionType.toString() + QLatin1Char('\x1f') +
           (strike.isNull() ? QString() : plainNumber(dec(strike))) + QLatin1Char('\x1f') + side.toString();
}

// Reads what stays the same for all clients of a run on one exchange. Only the service-tax rate
// depends on the day, so an installation reused for another day would carry the rate of the day it
// was loaded for.
FoInstallation loadFoInstallation(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile,
                                  const QDate& day) {
    const QString o = owner + QLatin1Char('.');
    FoInstallation in;
    // The exchange's own company row only: PARA for NFO, PARA_FIXES for another exchange.
    in.company = firstRow(db,
                          QStringLiteral("SELECT * FROM %1%2 WHERE coalesce(EXCHANGE, ?) = ? LIMIT 1").arg(o, profile.companyTable),
                          {profile.companyKeyDefault, profile.exchange});
    // PARAMETERS (its NFO row first), or the exchange's row of PARAMETERS_FIXES (an empty key is BFO's).
    in.parameters = profile.parameterTable == QLatin1String("PARAMETERS")
                        ? firstRow(db, QStringLiteral("SELECT * FROM %1PARAMETERS ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = "
                                                      "'NFO' THEN 0 ELSE 1 END LIMIT 1")
                                           .arg(o))
                        : firstRow(db, QStringLiteral("SELECT * FROM %1%2 WHERE coalesce(EXCHANGE, 'BFO') = ? LIMIT 1")
                                           .arg(o, profile.parameterTable),
                                   {profile.exchange});
    in.station = firstRow(db, QStringLiteral("SELECT * FROM %1STNMAST WHERE STN_CODE = ? LIMIT 1").arg(o), {profile.stationCode});
    // Sorted so that the first row of a tax type is its lowest narration, with NULL last. The loop
    // below keeps that first row and passes over the others: for TAX1 with narrations B, A and
    // NULL it keeps A, and NULL is kept only if the type has nothing else.
    db::Query q(db, QStringLiteral("SELECT TAXTYPE, NARRATION FROM %1TAX_DETAIL WHERE EXCHANGE = ? "
                                   "AND TAXTYPE IN ('TAX1', 'TAX2', 'TAX3', 'TOTMINBROK') ORDER BY TAXTYPE, NARRATION NULLS LAST")
                        .arg(o),
                {profile.taxKey});
    while (q.next())
        if (!in.levyNarration.contains(q.text(0))) in.levyNarration.insert(q.text(0), q.value(1));
    in.serviceTaxRate = common::GetServiceTaxRate(day.toString(QStringLiteral("dd-MM-yyyy")), db);
    // Asked for the memo levy rules only; under other rules the field keeps its initial value.
    if (profile.levies == FoLevyRules::Memo) in.stampDutyInTax2 = common::IsStampDutyInTax2();
    return in;
}

namespace {

// Pairs the statement with its values, which are bound by position. The memo flag is tested first
// and so overrides the custodian flag. loadFoTrades and FoTradeStream both take their statement
// from here, which keeps the two ways of reading trades on the same rows and order.
QPair<QString, QVariantList> tradeStatement(const QString& owner, const FoDayRequest& r) {
    const QString o = owner + QLatin1Char('.');
    const bool one = !r.client.isEmpty();
    if (r.memo) return slbTradeStatement(owner, {r.client, r.day, r.exchange, QString(), r.includeBfCf, true});
    if (r.custodian) {
        // Trade date, the optional client, then the same day again for the numbers, the charges
        // and the STT.
        QVariantList args{r.day};
        if (one) args << r.client;
        args << r.day << r.day << r.day;
        return {custodianTradeSql(o, one), args};
    }
    // The exchange is given twice in a row because each onExchange condition takes two values,
    // once for the number table and once for the trades.
    QVariantList args{r.day, r.exchange, r.exchange, r.day, r.exchange, r.exchange};
    if (one) args << r.client;
    return {normalTradeSql(o, one, r.includeBfCf), args};
}

}  // namespace

// Holds the whole result in memory, which suits one client or a small day; FoTradeStream serves
// the same rows a client at a time.
QList<Row> loadFoTrades(const QSqlDatabase& db, const QString& owner, const FoDayRequest& r) {
    const auto [sql, args] = tradeStatement(owner, r);
    return rowsOf(db, sql, args);
}

namespace {

// Any client in the request is dropped, because the stream reads a single statement for the whole
// day and splits it by client itself. The caller's request is left unchanged, as only the copy is
// cleared.
db::CopyRows tradesOfEveryClient(const QSqlDatabase& db, const QString& owner, const FoDayRequest& request) {
    FoDayRequest every = request;
    every.client.clear();
    const auto [sql, args] = tradeStatement(owner, every);
    return db::CopyRows(db, sql, args);
}

}  // namespace

// Read through COPY: the statement keeps its parallel plan and a row costs no result of its own.
FoTradeStream::FoTradeStream(const QSqlDatabase& db, const QString& owner, const FoDayRequest& request, const QStringList& clients)
    : rows_(tradesOfEveryClient(db, owner, request)), reader_(rows_) {
    // The place in this list is what orders the stream. If a code is listed twice, the later place
    // replaces the earlier one.
    for (int i = 0; i < clients.size(); ++i) position_.insert(clients.at(i), i);
    // Reads one row ahead, so that take can see whose row comes next before it decides to consume
    // it.
    advance();
}

// Keeps exactly one unread row waiting. Once the rows run out ended_ stays set, and the pending
// row must no longer be used, which is why take tests ended_ first.
void FoTradeStream::advance() {
    if (!rows_.next()) {
        ended_ = true;
        return;
    }
    pending_ = reader_.read();
    pendingClient_ = text(pending_, "CLIENTCODE");
}

// Returns the client's trades, or an empty list if it has none. The stream can't go back, so
// asking for the same or an earlier client throws. With clients A, B and C, asking A and then C is
// allowed and discards B's rows on the way; asking B after that throws.
QList<Row> FoTradeStream::take(const QString& client) {
    const int asked = position_.value(client, -1);
    if (asked <= asked_) throw std::logic_error("trade stream: clients asked out of their order");
    const int before = asked_;
    asked_ = asked;
    QList<Row> rows;
    while (!ended_) {
        // Rows of a code outside the list get -1: they pass both order tests and are skipped by
        // advance.
        const int at = position_.value(pendingClient_, -1);
        if (at > asked) break;  // a later client's rows: this one has none left
        // Catches a statement sorted differently from the client list, for instance by another
        // collation. With A and B listed, take(A) stops at B's first row; if another row of A
        // follows, take(B) finds place 0 not above the last place asked and throws, rather than
        // leaving A's note short without notice.
        if (at >= 0 && at <= before)
            throw std::runtime_error(QStringLiteral("The trades of client %1 came after those of %2: the day's clients and its trades "
                                                    "are not in one order.")
                                         .arg(pendingClient_, client)
                                         .toStdString());
        if (at == asked) rows << pending_;  // rows of a client not listed or not asked are passed over
        advance();
    }
    return rows;
}

namespace {

// The sources other than the trades, for the clients the day already holds.
void loadClientSources(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile, FoNoteDay& day) {
    const QString o = owner + QLatin1Char('.');
    const FoDayRequest& r = day.request;
    const FoInstallation& installation = day.installation;
    // With no clients to fill, none of the statements below is sent.
    if (day.clients.isEmpty()) return;

    const ClientSet cs = clientSet(o, r);
    // Runs one statement and hands each row to its client. The set's values are appended after
    // those in before, so %2 has to come after all other placeholders in the text. The set can be
    // wider than the map, for example a numbered client without trades; find leaves such rows out,
    // where operator[] would add an empty client.
    auto each = [&](const QString& sql, const QVariantList& before, const char* key, auto&& take) {
        for (const Row& row : rowsOf(db, sql.arg(o, cs.sql), before + cs.args)) {
            auto it = day.clients.find(text(row, key));
            if (it != day.clients.end()) take(*it, row);
        }
    };

    // The client's columns the notes print, not the whole master row.
    each(QStringLiteral("SELECT p.PAR_CODE, p.PAR_NAME, p.PAR_ADD1, p.PAR_ADD2, p.PAR_ADD3, p.PAR_ADD4, p.CITY, p.STATE, p.PHNOS, "
                        "p.ITAXNO, p.SHORTNM, p.MAPIN, s.STAMPDUTY_NARR AS STATE_STAMPNARR, b.ADD1 AS BR_ADD1, b.ADD2 AS BR_ADD2, "
                        "b.ADD3 AS BR_ADD3, b.ADD4 AS BR_ADD4 FROM %1PARTYMST p "
                        "LEFT JOIN LATERAL (SELECT STAMPDUTY_NARR FROM %1STATEMST WHERE CODE = p.STATECODE "
                        "ORDER BY STAMPDUTY_NARR NULLS LAST LIMIT 1) s ON true "
                        "LEFT JOIN LATERAL (SELECT ADD1, ADD2, ADD3, ADD4 FROM %1BRANCHMST WHERE CODE = coalesce(p.BRANCHIND, 'HO') "
                        "LIMIT 1) b ON true WHERE p.PAR_CODE IN %2"),
         {}, "PAR_CODE", [](FoClientDay& c, const Row& row) { c.party = row; });

    // Adds up the client's bills of the day, so there is one row however many bills there are. A
    // missing amount counts as 0, as in TAX1 of 5 and NULL giving 5, except that STAX stays NULL
    // when no bill has one.
    each(QStringLiteral("SELECT CLIENTID, sum(coalesce(NSETAX, 0)) AS NSETX, sum(coalesce(STAMP, 0)) AS STAMP, "
                        "sum(coalesce(STAX_BROK, 0)) AS STAX_BROK, sum(coalesce(STAX_NSETAX, 0)) AS STAX_NSETAX, "
                        "sum(coalesce(STAX_STAMP, 0)) AS STAX_STAMP, sum(coalesce(TAX1, 0)) AS TAX1, "
                        "sum(coalesce(STAX_TAX1, 0)) AS STAX_TAX1, sum(coalesce(TAX2, 0)) AS TAX2, "
                        "sum(coalesce(STAX_TAX2, 0)) AS STAX_TAX2, sum(coalesce(TOTMINBROK, 0)) AS TOTMINBROK, "
                        "sum(coalesce(STAX_TOTMINBROK, 0)) AS STAX_TOTMINBROK, sum(STAX) AS STAX, sum(coalesce(TAX3, 0)) AS TAX3, "
                        "sum(coalesce(STAX_TAX3, 0)) AS STAX_TAX3, sum(coalesce(CONTROL_STAMP, 0)) AS CONTROL_STAMP, "
                        "sum(coalesce(STTAMT, 0)) AS STTAMT FROM %1FOBILL "
                        "WHERE BDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? AND CLIENTID IN %2 GROUP BY CLIENTID"),
         {r.day, r.exchange}, "CLIENTID", [](FoClientDay& c, const Row& row) {
             c.bills = row;
             // Lets a client without a bill be told apart from one whose bill adds up to zero.
             c.hasBills = true;
         });

    const QVariant staxCode = installation.company.value(QStringLiteral("STAXCD"));
    const QVariant stampControl = installation.company.value(QStringLiteral("STAMPDUTYCONTROL"));
    // The ledger reads: the service-tax account by the exchange letter, the stamp entries and the
    // bill entries by the exchange's segment.
    each(QStringLiteral("SELECT ETAX_CLIENT, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS AMT FROM %1PARTYTRN "
                        "WHERE PARTY_CD = ? AND TR_DATE = ? AND TRN_TYPE = 'F' AND SETTNO = ? AND ETAX_CLIENT IN %2 "
                        "GROUP BY ETAX_CLIENT"),
         {db::bindValue(staxCode), r.day, profile.ledgerLetter}, "ETAX_CLIENT",
         [](FoClientDay& c, const Row& row) { c.staxLedger = dec(row.value(QStringLiteral("AMT"))); });
    // One entry per client: the earliest TR_DATE and, within it, the largest debit. Debits of 50
    // and 80 on the 3rd and 100 on the 5th give 80. Entries are not added up here, unlike in the
    // other ledger reads.
    each(QStringLiteral("SELECT DISTINCT ON (PARTY_CD) PARTY_CD, DEBIT FROM %1PARTYTRN WHERE TRN_FLAG = 'F' "
                        "AND SCRIPCD = 'F&OSTM' AND VALUE_DATE = ? AND coalesce(SEGMENT, 'NFO') = ? AND PARTY_CD IN %2 "
                        "ORDER BY PARTY_CD, TR_DATE, DEBIT DESC NULLS LAST"),
         {r.day, r.exchange}, "PARTY_CD",
         [](FoClientDay& c, const Row& row) { c.ownStamp = db::decimalToText(dec(row.value(QStringLiteral("DEBIT")))); });
    // The stamp account is the party here and the client stands in ETAX_CLIENT, so rows are
    // matched by that column. Only credits are summed; debits on the account don't reduce the
    // figure.
    each(QStringLiteral("SELECT ETAX_CLIENT, sum(coalesce(CREDIT, 0)) AS AMT FROM %1PARTYTRN WHERE PARTY_CD = ? "
                        "AND VALUE_DATE = ? AND TRN_TYPE = 'F' AND coalesce(SEGMENT, 'NFO') = ? AND ETAX_CLIENT IN %2 "
                        "GROUP BY ETAX_CLIENT"),
         {db::bindValue(stampControl), r.day, r.exchange}, "ETAX_CLIENT",
         [](FoClientDay& c, const Row& row) { c.controlStamp = row.value(QStringLiteral("AMT")); });
    // Credits less debits, so a client owing money comes out negative: a credit of 100 and a debit
    // of 250 give -150.
    each(QStringLiteral("SELECT PARTY_CD, sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)) AS AMT FROM %1PARTYTRN "
                        "WHERE TR_DATE = ? AND TRN_TYPE = 'F' AND TRN_FLAG = 'S' AND coalesce(SEGMENT, 'NFO') = ? "
                        "AND PARTY_CD IN %2 GROUP BY PARTY_CD"),
         {r.day, r.exchange}, "PARTY_CD",
         [](FoClientDay& c, const Row& row) { c.ledgerNet = dec(row.value(QStringLiteral("AMT"))); });

    // Record types 30 and 40 are folded into one before grouping, so futures and options of a
    // symbol and expiry share a row. GROUP BY 2 and ORDER BY 2 refer to that folded type.
    each(QStringLiteral("SELECT CLIENTCODE, CASE WHEN RECORDTYPE = '20' THEN '20' ELSE '30' END AS RT, SYMBOL, "
                        "to_char(EXPIRYDATE, 'DD-MM-YYYY') AS DT, sum(coalesce(SELL_VALUE, 0)) AS SELL_VALUE, "
                        "sum(coalesce(STT_FUTURES, 0)) AS STT_FUTURES, sum(coalesce(OPTION_SELL, 0)) AS OPTION_SELL, "
                        "sum(coalesce(STT_OPTION, 0)) AS STT_OPTION, sum(coalesce(TOTALSTT, 0)) AS TOTALSTT FROM %1STTFILEFO "
                        "WHERE RECORDTYPE IN ('20', '30', '40') AND STTDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                        "AND CLIENTCODE IN %2 GROUP BY CLIENTCODE, 2, SYMBOL, EXPIRYDATE ORDER BY CLIENTCODE, 2, SYMBOL, EXPIRYDATE"),
         {r.day, r.exchange}, "CLIENTCODE", [](FoClientDay& c, const Row& row) {
             if (row.value(QStringLiteral("RT")).toString() == QLatin1String("20")) {
                 // sttTotal keeps the first type 20 row while sttDay adds them all. With two such
                 // rows of 10 and 15, sttTotal is 10 and sttDay is 25; with a single row they
                 // agree.
                 if (c.sttTotal.isNull()) c.sttTotal = row.value(QStringLiteral("TOTALSTT"));
                 c.sttDay += dec(row.value(QStringLiteral("TOTALSTT")));
             } else {
                 c.sttRows << row;
             }
         });

    // Read for the firms whose notes show them only.
    if (profile.intraday && firmMatches(r.companyName, profile.intradayFirms)) {
        // Gross values by side, both positive. The CASE has no ELSE, so a client who only bought
        // 50 at 100 gets BUYV 5000 and a NULL SELLV, not 0.
        each(QStringLiteral("SELECT CLIENTCODE, sum(CASE WHEN TRN_QTY > 0 THEN TRN_QTY * TRADEPRICE END) AS BUYV, "
                            "sum(CASE WHEN TRN_QTY < 0 THEN abs(TRN_QTY) * TRADEPRICE END) AS SELLV FROM %1SLBTRNMAST "
                            "WHERE EXCHANGE = ? AND TRADE_DATE = ? AND TRADESTATUS IN ('11', '12', 'AS', 'CL', 'EX') "
                            "AND CLIENTCODE IN %2 GROUP BY CLIENTCODE"),
             {r.exchange, r.day}, "CLIENTCODE", [](FoClientDay& c, const Row& row) {
                 c.intradayBuy = row.value(QStringLiteral("BUYV"));
                 c.intradaySell = row.value(QStringLiteral("SELLV"));
             });
    }

    if (!r.custodian) return;
    // The sort puts rows of one contract, symbol and expiry next to each other with type 30 before
    // 40; the merge below compares only with the last row kept and depends on this.
    each(QStringLiteral("SELECT CLIENTCODE, RECORDTYPE, trim(concat(INSTRUMENT_TYPE, SYMBOL, upper(to_char(EXPIRYDATE, 'DDMONYYYY')))) "
                        "AS CONTRACT, SYMBOL, to_char(EXPIRYDATE, 'DD-MM-YYYY') AS DT, sum(coalesce(SELL_VALUE, 0)) AS SELL_VALUE, "
                        "sum(coalesce(STT_FUTURES, 0)) AS STT_FUTURES, sum(coalesce(OPTION_SELL, 0)) AS OPTION_SELL, "
                        "sum(coalesce(STT_OPTION, 0)) AS STT_OPTION, sum(coalesce(TOTALSTT, 0)) AS TOTALSTT FROM %1STTFILEFOC "
                        "WHERE RECORDTYPE IN ('20', '30', '40') AND STTDATE = ? AND coalesce(EXCHANGE, 'NFO') = ? "
                        "AND CLIENTCODE IN %2 GROUP BY CLIENTCODE, RECORDTYPE, 3, SYMBOL, EXPIRYDATE "
                        "ORDER BY CLIENTCODE, 3, SYMBOL, EXPIRYDATE, RECORDTYPE"),
         {r.day, r.exchange}, "CLIENTCODE", [](FoClientDay& c, const Row& row) {
             const QString type = row.value(QStringLiteral("RECORDTYPE")).toString();
             const QString contract = row.value(QStringLiteral("CONTRACT")).toString();
             const Decimal stt = dec(row.value(QStringLiteral("TOTALSTT")));
             if (type == QLatin1String("20")) {
                 // Type 20 rows feed the day's total alone. Letting them through to the contract
                 // rows would count the same tax twice in a statement.
                 c.custSttDay += stt;
                 return;
             }
             // Type 30 tax is also kept apart per contract, because the merge below blends it with
             // type 40. With 12 on type 30 and 8 on type 40, custStt30 holds 12 and the merged row
             // shows TOTALSTT 20.
             if (type == QLatin1String("30")) c.custStt30[contract] += stt;
             QList<Row>& rows = c.custSttRows[contract];
             // '30' and '40' rows of one symbol and expiry make one statement row.
             if (!rows.isEmpty() && rows.last().value(QStringLiteral("SYMBOL")) == row.value(QStringLiteral("SYMBOL")) &&
                 rows.last().value(QStringLiteral("DT")) == row.value(QStringLiteral("DT"))) {
                 for (const char* col : {"SELL_VALUE", "STT_FUTURES", "OPTION_SELL", "STT_OPTION", "TOTALSTT"}) {
                     const QString k = QLatin1String(col);
                     // Adds as Decimal and stores text, so amounts don't pass through binary
                     // floating point. Columns outside this list keep the values of the first row,
                     // including its RECORDTYPE.
                     rows.last()[k] = db::decimalToText(dec(rows.last().value(k)) + dec(row.value(k)));
                 }
             } else {
                 rows << row;
             }
         });
    each(QStringLiteral("SELECT CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG, sum(coalesce(STAX, 0)) AS STAX, "
                        "sum(coalesce(BROK, 0)) AS BROK FROM %1CUST_FOCHARGES WHERE TRADE_DATE = ? AND CLIENTCD IN %2 "
                        "GROUP BY CLIENTCD, CONTNAME, OPTIONTYPE, STRIKEPRICE, BSFLAG"),
         {r.day}, "CLIENTCD", [](FoClientDay& c, const Row& row) {
             const QVariant stax = row.value(QStringLiteral("STAX")), brok = row.value(QStringLiteral("BROK"));
             // The grouping yields one row per contract, option type, strike and side, so a plain
             // assignment is enough; the two lines after it add the same amounts to the client's
             // totals for the day.
             c.custByContract[custodianKey(row.value(QStringLiteral("CONTNAME")), row.value(QStringLiteral("OPTIONTYPE")),
                                           row.value(QStringLiteral("STRIKEPRICE")), row.value(QStringLiteral("BSFLAG")))] = {stax, brok};
             c.custDay.stax = db::decimalToText(dec(c.custDay.stax) + dec(stax));
             c.custDay.brok = db::decimalToText(dec(c.custDay.brok) + dec(brok));
         });
}

}  // namespace

// The trades are loaded first because they decide which clients the day holds: operator[] creates
// a client at its first trade. A client numbered on the day but without trades is therefore absent
// from the result.
FoNoteDay loadFoNoteDay(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile,
                        const FoDayRequest& r, const FoInstallation& installation) {
    FoNoteDay day;
    day.request = r;
    day.installation = installation;
    for (const Row& t : loadFoTrades(db, owner, r)) day.clients[text(t, "CLIENTCODE")].trades << t;
    loadClientSources(db, owner, profile, day);
    return day;
}

// Takes its clients from the given list and leaves their trades empty, to be supplied separately,
// as FoTradeStream can. A listed client without any rows still gets an entry. If r.client is set,
// the sources are read for that client only and the other listed clients stay blank.
FoNoteDay loadFoClientsOfDay(const QSqlDatabase& db, const QString& owner, const FoNoteProfile& profile, const FoDayRequest& r,
                             const FoInstallation& installation, const QStringList& clients) {
    FoNoteDay day;
    day.request = r;
    day.installation = installation;
    for (const QString& c : clients) day.clients.insert(c, FoClientDay());
    loadClientSources(db, owner, profile, day);
    return day;
}

}  // namespace notes
