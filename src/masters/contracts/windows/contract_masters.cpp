/*
 * Turns each request of the master windows into one or two SQL statements on Con1. Table names are
 * put into the text through t(), while values are bound in the order of the question marks.
 * Lookups report a missing row by a found flag or an empty string, and the instrument and symbol
 * saves choose between UPDATE and INSERT from what is already stored. No result is kept between
 * calls.
 */
#include "masters/contracts/windows/contract_masters.h"

#include "common/session.h"
#include "common/text/number_text.h"
#include "platform/db/db.h"

namespace contracts {

namespace {

const QSqlDatabase& con() { return common::session().Con1; }
// A table name cannot be a bound value, so it goes into the SQL text; the callers here pass
// literals only.
QString t(const char* table) { return common::session().table(QString::fromLatin1(table)); }

}  // namespace

QStringList instrumentTypes(bool distinct) {
    // The plain form keeps repeated and null types; the distinct form drops both.
    const QString sql = distinct
        ? QStringLiteral("SELECT DISTINCT INSTRUMENT_TYPE FROM %1 WHERE INSTRUMENT_TYPE IS NOT NULL ORDER BY 1")
        : QStringLiteral("SELECT INSTRUMENT_TYPE FROM %1");
    QStringList types;
    db::Query q(con(), sql.arg(t("INSTRUMENTS")));
    while (q.next()) types << q.text(0);
    return types;
}

ContractCodes getContractCodes(const QString& type, const QString& symbol, const QDate& expiry) {
    ContractCodes c;
    db::Query q(con(),
                QStringLiteral("SELECT BCODE, RCODE FROM %1 WHERE INSTRUMENT_TYPE = ? AND SYMBOL = ? AND EXPIRYDATE = ?")
                    .arg(t("CONTRACTS")),
                {type, symbol, expiry});
    // The exchange is not part of the key, so several rows may match and only the first is read.
    // saveContractCodes writes the same codes to all of them.
    if (q.next()) {
        c.found = true;
        c.bcode = q.text(0);
        c.rcode = q.text(1);
    }
    return c;
}

int saveContractCodes(const QString& type, const QString& symbol, const QDate& expiry, const QString& bcode,
                      const QString& rcode) {
    return db::execute(con(),
                       QStringLiteral("UPDATE %1 SET BCODE = ?, RCODE = ? WHERE INSTRUMENT_TYPE = ? AND SYMBOL = ? "
                                      "AND EXPIRYDATE = ?")
                           .arg(t("CONTRACTS")),
                       {bcode, rcode, type, symbol, expiry});
}

int deleteContracts(const QString& symbol, const QDate& expiry) {
    return db::execute(con(), QStringLiteral("DELETE FROM %1 WHERE SYMBOL = ? AND EXPIRYDATE = ?").arg(t("CONTRACTS")),
                       {symbol, expiry});
}

QString specContractName(const QString& type, const QString& symbol, const QDate& expiry) {
    // Only the symbol is trimmed: FUTIDX, "ABC " and 5 March 2024 give FUTIDXABC05032024. Without
    // a valid expiry the name ends after the symbol.
    return type + symbol.trimmed() + (expiry.isValid() ? expiry.toString(QStringLiteral("ddMMyyyy")) : QString());
}

QString instrumentLotSize(const QString& type) {
    db::Query q(con(), QStringLiteral("SELECT LOTSIZE FROM %1 WHERE INSTRUMENT_TYPE = ?").arg(t("INSTRUMENTS")), {type});
    return q.next() ? q.text(0) : QString();
}

void saveInstrument(const QString& type, const QString& lotSize) {
    const QString ty = type.trimmed(), lot = lotSize.trimmed();
    // The row count of the UPDATE doubles as the existence test: 0 means the type has no row yet
    // and leads to the INSERT.
    const int changed = db::execute(
        con(), QStringLiteral("UPDATE %1 SET LOTSIZE = ? WHERE INSTRUMENT_TYPE = ?").arg(t("INSTRUMENTS")), {lot, ty});
    if (changed == 0)
        db::execute(con(), QStringLiteral("INSERT INTO %1 (INSTRUMENT_TYPE, LOTSIZE) VALUES (?, ?)").arg(t("INSTRUMENTS")),
                    {ty, lot});
}

SymbolRow symbolData(const QString& type, const QString& symbol) {
    SymbolRow r;
    // The symbol is bound before the type, the reverse of the parameter order; both are strings,
    // so a swap would compile and simply find nothing.
    db::Query q(con(),
                QStringLiteral("SELECT LOTSIZE, MTMVALPER FROM %1 WHERE INSTRUMENT = ? AND INSTRUMENT_TYPE = ?")
                    .arg(t("FOINSTRUMENTS")),
                {symbol, type});
    if (q.next()) {
        r.found = true;
        r.lotSize = q.text(0);
        r.mtmPercent = q.text(1);
    }
    return r;
}

void saveSymbol(const QString& type, const QString& symbol, const QString& lotSize, const QString& mtmPercent) {
    // MTMVALPER numeric(14,2): a new row takes the text, a changed one the number it begins with.
    const auto mtm = [](const QString& value) { return common::checkedNumber(value, QStringLiteral("MTM %"), 14, 2); };
    if (!symbolData(type, symbol).found) {
        db::execute(con(),
                    QStringLiteral("INSERT INTO %1 (INSTRUMENT_TYPE, INSTRUMENT, LOTSIZE, MTMVALPER) VALUES (?, ?, ?, ?)")
                        .arg(t("FOINSTRUMENTS")),
                    {type, symbol, lotSize.trimmed(), mtm(mtmPercent)});
        return;
    }
    // For "15%" the leading number 15 is what gets checked here, while the INSERT above hands the
    // whole text to the check.
    db::execute(con(),
                QStringLiteral("UPDATE %1 SET LOTSIZE = ?, MTMVALPER = ? WHERE INSTRUMENT = ? AND INSTRUMENT_TYPE = ?")
                    .arg(t("FOINSTRUMENTS")),
                {lotSize.trimmed(), mtm(common::leadingNumber(mtmPercent)), symbol, type});
}

}  // namespace contracts
