#include "trades/import/reader_steps.h"

#include "trades/import/new_contracts.h"
#include "trades/import/validation.h"

namespace trades {

const QString kStagedColumns = QStringLiteral(
    "TRADENO, TRADE_DATE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRADEPRICE, TRADE_TIME, TRN_QTY, BRANCHID, "
    "USERID, ORDERNO, ORGCLIENTID, CLIENTCODE, SECURITYNAME, BOOKTYPE, BOOKTYPENAME, MKT_TYPE, OPENCLOSFLAG, NETPRICE, TRN_SLNO, "
    "IMP_FLAG, TRADESTATUS, BROKFLAG, TMID, BUYSELLIND, TRN_BROK, ORDER_TIME");

const QList<std::pair<QString, QString>> kKeysHashed = {{QStringLiteral("enable_mergejoin"), QStringLiteral("off")},
                                                        {QStringLiteral("jit"), QStringLiteral("off")}};

const QList<std::pair<QString, QString>> kKeysGathered = {{QStringLiteral("enable_sort"), QStringLiteral("off")},
                                                          {QStringLiteral("jit"), QStringLiteral("off")}};

QString contractNameSql(const QString& instrumentType, const QString& symbol, const QString& expiryDate) {
    // to_char's month without the TM prefix is English whatever the server's language.
    return QStringLiteral("concat(%1, %2, to_char(%3, 'DDMONYYYY'))").arg(instrumentType, symbol, expiryDate);
}

QString notStaged(const QString& stage, const QString& tradeNo, const QString& orderNo, const QString& qty, const QString& status,
                  const QString& more) {
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 s WHERE s.TRADENO = %2 AND s.ORDERNO = %3 AND s.TRN_QTY = %4 "
                          "AND s.TRADESTATUS IS NOT DISTINCT FROM %5%6)")
        .arg(stage, tradeNo, orderNo, qty, status, more);
}

QString terminalFilter(const ImportContext& ctx, const QString& userId, const QString& clientId, const ListTests& lists) {
    const QString b = ctx.table(QStringLiteral("FOBRANCHFILE"));
    const QString of = QStringLiteral("FROM %1 a WHERE a.RECORDTYPE = '%2' AND coalesce(nullif(a.EXCHANGE, ''), 'NFO') = ?");
    QString out;
    if (lists.userIdRequired) out += QStringLiteral(" AND coalesce(%1, '') <> ''").arg(userId);
    if (lists.aList)
        out += QStringLiteral(" AND (NOT EXISTS (SELECT 1 %1) OR %2 IN (SELECT %3 %1))")
                   .arg(of.arg(b, QStringLiteral("A")), userId,
                        lists.zerosStripped ? QStringLiteral("ltrim(a.BRANCHCODE, '0')") : QStringLiteral("a.BRANCHCODE"));
    if (lists.vList)
        out += QStringLiteral(" AND (NOT EXISTS (SELECT 1 %1) OR %2 IN (SELECT a.BRANCHCODE %1))").arg(of.arg(b, QStringLiteral("V")), clientId);
    return out;
}

QVariantList terminalValues(const ImportContext& ctx, const ListTests& lists) { return terminalValues(ctx.exchangeCode(), lists); }

QVariantList terminalValues(const QString& exchange, const ListTests& lists) {
    const QString x = exchange.trimmed().isEmpty() ? QStringLiteral("NFO") : exchange.trimmed().toUpper();
    QVariantList out;
    if (lists.aList) out << x << x;
    if (lists.vList) out << x << x;
    return out;
}

void finishReader(ImportContext& ctx, const QString& stagingTable) {
    ctx.setStatus(QStringLiteral("Opening New Contracts"));
    OpenCont(ctx, stagingTable);
    DoValidate(ctx, stagingTable, true);
}

}  // namespace trades
