#include "notes/html/slb_memo_data.h"

#include <QSqlRecord>
#include <algorithm>

#include "common/exchange_params.h"
#include "notes/html/slb_memo_layout.h"
#include "platform/db/db.h"

namespace notes {

namespace {
bool before(QAnyStringView a, QAnyStringView b) { return QAnyStringView::compare(a, b) < 0; }
}  // namespace

int Row::find(QAnyStringView name) const {
    if (!names_) return -1;
    const auto it = std::lower_bound(names_->cbegin(), names_->cend(), name,
                                     [](const QString& n, QAnyStringView key) { return before(n, key); });
    return it != names_->cend() && QAnyStringView::compare(*it, name) == 0 ? static_cast<int>(it - names_->cbegin()) : -1;
}

bool operator==(const Row& a, const Row& b) {
    if (a.values_ != b.values_) return false;
    return a.names_ == b.names_ || (a.names_ ? *a.names_ : Row::Names()) == (b.names_ ? *b.names_ : Row::Names());
}

QVariant Row::value(QAnyStringView name) const {
    const int i = find(name);
    return i < 0 ? QVariant() : values_.at(i);
}

const QVariant& Row::at(int index) const {
    static const QVariant null;
    return index < 0 ? null : values_.at(index);
}

QVariant& Row::operator[](const QString& name) {
    int i = find(name);
    if (i < 0) {
        // A name of this row alone: the row gets names of its own.
        auto names = std::make_shared<Names>(names_ ? *names_ : Names());
        const auto at = std::lower_bound(names->begin(), names->end(), name, [](const QString& n, const QString& key) { return before(n, key); });
        i = static_cast<int>(at - names->begin());
        names->insert(at, name);
        values_.insert(i, QVariant());
        names_ = std::move(names);
    }
    return values_[i];
}

QVariant Row::take(QAnyStringView name) {
    const int i = find(name);
    if (i < 0) return {};
    auto names = std::make_shared<Names>(*names_);
    names->removeAt(i);
    names_ = std::move(names);
    return values_.takeAt(i);
}

RowReader::RowReader(db::Query& q) : q_(&q) {
    const QSqlRecord rec = q.raw().record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    name(names);
}

RowReader::RowReader(const db::CopyRows& rows) : rows_(&rows) {
    QStringList names;
    for (int i = 0; i < rows.columnCount(); ++i) names << rows.columnName(i);
    name(names);
    recent_.resize(columns_.size());
}

void RowReader::name(const QStringList& columnNames) {
    QList<QPair<QString, int>> columns;
    for (int i = 0; i < columnNames.size(); ++i) columns.append({columnNames.at(i).toUpper(), i});
    std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return before(a.first, b.first); });
    // A name given twice keeps its last column, as inserting column by column would.
    for (int i = static_cast<int>(columns.size()) - 1; i > 0; --i)
        if (columns[i].first == columns[i - 1].first) columns.removeAt(i - 1);
    auto names = std::make_shared<Row::Names>();
    for (const auto& [name, column] : columns) {
        names->append(name);
        columns_.append(column);
    }
    names_ = std::move(names);
}

// The value of a column is a function of its text alone, so an equal text gives back the value
// made from it before.
QVariant RowReader::copyValue(int index) const {
    const int column = columns_.at(index);
    if (rows_->isNull(column)) return rows_->value(column);
    const QByteArrayView text = rows_->field(column);
    Recent& c = recent_[index];
    for (int i = 0; i < c.held; ++i)
        if (QByteArrayView(c.text[i]) == text) return c.value[i];
    const int slot = c.held < 2 ? c.held++ : (c.older = 1 - c.older, 1 - c.older);
    c.text[slot].resize(text.size());  // keeps its room: no allocation once the longest text came
    std::copy(text.begin(), text.end(), c.text[slot].data());
    c.value[slot] = rows_->value(column);
    return c.value[slot];
}

Row RowReader::read() const {
    Row r;
    r.names_ = names_;
    r.values_.reserve(columns_.size());
    if (rows_)
        for (int i = 0; i < columns_.size(); ++i) r.values_.append(copyValue(i));
    else
        for (int column : columns_) r.values_.append(q_->value(column));
    return r;
}

QList<Row> readRows(db::Query& q) {
    QList<Row> rows;
    if (!q.next()) return rows;
    const RowReader reader(q);
    do rows << reader.read();
    while (q.next());
    return rows;
}

Row firstRow(const QSqlDatabase& db, const QString& sql, const QVariantList& args) {
    db::Query q(db, sql, args);
    const QList<Row> rows = readRows(q);
    return rows.isEmpty() ? Row() : rows.first();
}

QString onExchange(const QString& alias) { return QStringLiteral("(%1EXCHANGE = ? OR %1EXCHANGE IS NULL AND ? = 'NFO')").arg(alias); }

QPair<QString, QVariantList> slbTradeStatement(const QString& owner, const SlbMemoQuery& q) {
    const QString o = owner + QLatin1Char('.');
    const bool oneClient = !q.client.isEmpty();
    const bool memo = !q.tradeColumnsOnly;
    // Brought- and carried-forward rows show their status as the trade time; without "Including
    // BF/CF" those whose trade time is itself BF or CF stay out. Each row carries the client's one
    // contract number of the day and exchange (the lowest serial), blank when it has none, and (in
    // the memo's columns) the highest EQ closing rate of its symbol, read once a symbol. Trades of
    // one security and order time follow their trade numbers, legs of one trade their entry, so
    // two runs list them alike. The memo's settlement number is the exchange's number of the
    // settlement when the master holds one: the year and the stored number from its fourth
    // character make 202650 of SL250 in 2026, where the exchange's number is 2026250.
    // The return leg likewise: a return settlement of the master (the BSE's "LR" one, which the BSE
    // import books) is shown by its exchange's number; the NSE's trades carry that number already.
    const auto exchangeNumber = [&](const char* settlement) {
        return QStringLiteral("(SELECT max(nullif(trim(s.NSESETTNO), '')) FROM %1SETTFILE s WHERE s.SETTNO = %2)")
            .arg(o, QLatin1String(settlement));
    };
    const QString sql = QString(QStringLiteral(
        "SELECT A.ORDERNO, A.ORDER_TIME, A.TRADENO, A.TRADE_TIME, %7substr(A.SECNAME, 7, 50) AS SECNAME, "
        "A.BUYSALE, A.TRN_QTY, A.TRADEPRICE, A.TOTAL, A.TRN_BROK, %8A.CLIENTCODE, C.CONTNO, A.INSTRUMENT_TYPE "
        "FROM (SELECT f.ORDERNO, f.ORDER_TIME, f.TRADENO, "
        "CASE WHEN f.TRADESTATUS IN ('BF', 'CF') THEN f.TRADESTATUS ELSE f.TRADE_TIME END AS TRADE_TIME, "
        "coalesce(") + exchangeNumber("f.SLBSETTNO") + QStringLiteral(", "
        "to_char(f.TRADE_DATE, 'YYYY') || substr(f.SLBSETTNO, 4, 6)) AS SLBSETTNO, f.SECURITYNAME AS SECNAME, "
        "CASE WHEN sign(f.TRN_QTY) = 1 THEN 'BUY' ELSE 'SELL' END AS BUYSALE, f.TRN_QTY, f.TRADEPRICE, "
        "0 - f.TRN_QTY * f.TRADEPRICE AS TOTAL, f.TRN_BROK, f.NETPRICE, f.SYMBOL, coalesce(") + exchangeNumber("f.REVSETTNO") +
        QStringLiteral(", f.REVSETTNO) AS REVSETTNO, f.REVDATE, f.CLIENTCODE, f.INSTRUMENT_TYPE, f.ROWID "
        "FROM %1SLBTRNMAST f JOIN %1PARTYMST p ON f.CLIENTCODE = p.PAR_CODE "
        "WHERE f.TRADE_DATE = ? %2AND %4 AND (f.TRADESTATUS IN ('11', '12', 'AS', 'CL', 'EX')%5)) A "
        "%9"
        "LEFT JOIN (SELECT DISTINCT ON (n.PARTY_CD) n.PARTY_CD, n.CONTNO FROM %1FOPARTYCONT n WHERE n.PDATE = ? "
        "AND %6 ORDER BY n.PARTY_CD, n.CONTSLNO NULLS LAST, n.CONTNO) C ON C.PARTY_CD = A.CLIENTCODE "
        "ORDER BY %3substr(A.SECNAME, 7, 50), A.ORDER_TIME, A.TRADENO, A.ROWID"))
                            .arg(o, oneClient ? QStringLiteral("AND p.PAR_CODE = ? ") : QString(),
                                 oneClient ? QString() : QStringLiteral("A.CLIENTCODE, "), onExchange(QStringLiteral("f.")),
                                 q.includeBfCf ? QStringLiteral(" OR f.TRADESTATUS IN ('BF', 'CF')")
                                               : QStringLiteral(" OR f.TRADESTATUS IN ('BF', 'CF') AND "
                                                                "(f.TRADE_TIME IS NULL OR f.TRADE_TIME NOT IN ('BF', 'CF'))"),
                                 onExchange(QStringLiteral("n.")), memo ? QStringLiteral("A.SLBSETTNO, ") : QString(),
                                 memo ? QStringLiteral("R.CLOS AS CLOSPRICE, A.NETPRICE, (A.TRN_QTY * R.CLOS) AS NETVAL, A.REVSETTNO, "
                                                       "A.REVDATE, A.SECNAME AS SECURITYNAME, ")
                                      : QString(),
                                 memo ? QStringLiteral("LEFT JOIN (SELECT DISTINCT ON (r.RATE_SYMBOL) r.RATE_SYMBOL, r.CLOS FROM %1RATEFILE r "
                                                       "WHERE r.RDATE = ? AND r.RATE_SETTNO = ? AND coalesce(r.SERIES, 'EQ') = 'EQ' "
                                                       "ORDER BY r.RATE_SYMBOL, r.CLOS DESC NULLS LAST) R ON R.RATE_SYMBOL = A.SYMBOL ")
                                            .arg(o)
                                      : QString());
    QVariantList args{q.date};
    if (oneClient) args << q.client;
    args << q.exchange << q.exchange;
    if (memo) args << q.date << db::bindValue(q.rateSettlement);
    args << q.date << q.exchange << q.exchange;
    return {sql, args};
}

QList<Row> loadSlbTrades(const QSqlDatabase& db, const QString& owner, const SlbMemoQuery& q) {
    const auto [sql, args] = slbTradeStatement(owner, q);
    db::Query query(db);
    query.streamRows();
    query.exec(sql, args);
    return readRows(query);
}

SlbMemoData loadSlbMemo(const QSqlDatabase& db, const QString& owner, const SlbMemoQuery& q) {
    const QString o = owner + QLatin1Char('.');
    SlbMemoData d;
    d.client = q.client;
    d.date = q.date;
    d.exchange = q.exchange;
    d.trades = loadSlbTrades(db, owner, q);
    if (d.trades.isEmpty()) return d;
    d.branch = firstRow(db, QStringLiteral("SELECT ADD1, ADD2, ADD3, ADD4, PHNOS, FAX FROM %1BRANCHMST WHERE CODE = "
                                           "(SELECT coalesce(BRANCHIND, 'HO') FROM %1PARTYMST WHERE PAR_CODE = ? LIMIT 1) LIMIT 1")
                                .arg(o),
                        {q.client});
    d.company = firstRow(db, QStringLiteral("SELECT * FROM %1PARA ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = 'NFO' "
                                            "THEN 0 ELSE 1 END LIMIT 1")
                                 .arg(o));
    // The member details and delivery instructions of the memo's own exchange.
    d.station = firstRow(db, QStringLiteral("SELECT * FROM %1STNMAST WHERE STN_CODE = ?").arg(o),
                         {slbMemoExchange(q.exchange).stationCode});
    d.parameters = firstRow(db, QStringLiteral("SELECT * FROM %1PARAMETERS ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = "
                                               "'NFO' THEN 0 ELSE 1 END LIMIT 1")
                                    .arg(o));
    d.party = firstRow(db, QStringLiteral("SELECT * FROM %1PARTYMST WHERE PAR_CODE = ? LIMIT 1").arg(o), {q.client});
    d.bill = firstRow(db, QStringLiteral("SELECT * FROM %1FOBILL WHERE BDATE = ? AND CLIENTID = ? AND "
                                         "coalesce(EXCHANGE, 'NFO') = ? ORDER BY BILLNO LIMIT 1")
                              .arg(o),
                      {q.date, q.client, q.exchange});
    d.tax2Caption = firstRow(db, QStringLiteral("SELECT NARRATION FROM %1TAX_DETAIL WHERE TAXTYPE = 'TAX2' AND "
                                                "EXCHANGE = ? LIMIT 1")
                                     .arg(o),
                             {q.exchange})
                        .value(QStringLiteral("NARRATION"));
    d.billSums = firstRow(
        db,
        QStringLiteral("SELECT sum(coalesce(STAX, 0)) STAX, coalesce(sum(NSETAX), 0) NSETX, coalesce(sum(STAMP), 0) STAMP, "
                       "coalesce(sum(STTAMT), 0) STT, coalesce(sum(TAX1), 0) TAX1, coalesce(sum(TAX2), 0) TAX2, "
                       "coalesce(sum(CGST), 0) CGST, coalesce(sum(SGST), 0) SGST, coalesce(sum(IGST), 0) IGST, "
                       "coalesce(sum(UTT), 0) UTT, coalesce(sum(TAX3), 0) TAX3, coalesce(sum(TOTMINBROK), 0) TOTMINBROK FROM %1FOBILL WHERE BDATE = ? AND CLIENTID = ? AND coalesce(EXCHANGE, 'NFO') = ?")
            .arg(o),
        {q.date, q.client, q.exchange});
    // The ledger entries of the memo's own segment only: the bills of other exchanges post there too.
    d.ledgerNet = db::decimalFromText(
        db::scalar(db,
                   QStringLiteral("SELECT coalesce(sum(coalesce(CREDIT, 0) - coalesce(DEBIT, 0)), 0) FROM %1PARTYTRN "
                                  "WHERE PARTY_CD = ? AND TR_DATE = ? AND TRN_TYPE = 'F' AND TRN_FLAG = 'S' "
                                  "AND coalesce(SEGMENT, 'NFO') = ?")
                       .arg(o),
                   {q.client, q.date, q.exchange})
            .toString());
    d.serviceTaxRate = common::GetServiceTaxRate(q.date.toString(QStringLiteral("dd-MM-yyyy")), db);
    return d;
}

}  // namespace notes
