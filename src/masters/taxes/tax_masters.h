#pragma once
// What the tax windows keep: the rates of TAXMASTER by exchange, tax type, code and period; the
// TAX_DETAIL row of each exchange and tax type; the periods of a tax code in STAXMASTER; the
// clients whose charges are switched off (the posting's gate); the STT calculation run.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "masters/taxes/tax_parameters.h"

namespace taxes {

// TAX_DETAIL, and the TAXMASTER and TAX_DETAIL columns the tax master needs, when missing.
void ensureTaxTables(const Schema& s);
bool stateCodeExists(const Schema& s, const QString& code);

// The exchanges the Tax Master and Tax Detail offer: FO stands for NFO. BSLB follows SLB, as the
// bill posting of a BSE SLB day reads its levies under BSLB.
inline const QStringList kTaxExchanges{"NSE", "BSE", "FO", "BFO", "MFO", "SLB", "BSLB"};

// ---- TAX_DETAIL
struct TaxDetailRow {
    QString exchange, taxType, narration, controlAc, staxControlAc;
    QString roundOff = QStringLiteral("N");
    QString onExp = QStringLiteral("N");
    QString gst = QStringLiteral("N");
};
std::optional<TaxDetailRow> findTaxDetail(const Schema& s, const QString& exchange, const QString& taxType);
// Inserts or updates the one row of the exchange and tax type.
void saveTaxDetail(const Schema& s, const TaxDetailRow& d);

// ---- TAXMASTER
inline const QString kCommonCode = QStringLiteral("ZZZZZZ");
struct Period {
    QDate from, to;
    // "01-04-2000-31-12-2050"
    QString text() const;
    static std::optional<Period> fromText(const QString& text);
};
inline const Period kFirstPeriod{{2000, 4, 1}, {2050, 12, 31}};

struct TaxRate {
    QString exchange, taxType, code;
    QString codeType = QStringLiteral("CLIENT");  // CLIENT, BRANCH, STATE
    Period period;
    QString taxPer;                  // typed text
    QString futPer, optPer, maxTax, minTax;  // typed texts, empty for none
    QString spFlag = QStringLiteral("SP");
    QString sepTax3 = QStringLiteral("000");
    QString narration, roundOff = QStringLiteral("N");
};

QList<Period> ratePeriods(const Schema& s, const QString& exchange, const QString& taxType, const QString& code);
std::optional<TaxRate> findRate(const Schema& s, const QString& exchange, const QString& taxType, const QString& code,
                                const Period& period);
// The latest last day stored for the exchange, tax type and code (invalid when none).
QDate latestPeriodEnd(const Schema& s, const QString& exchange, const QString& taxType, const QString& code);

enum class RateSave { Added, Updated };
// Saves the shown period, or (newFrom given) ends it the day before newFrom and adds newFrom to
// 31-12-2050, in one transaction; the shown period must then still be the latest. Refuses a rate
// that is not a number and a new first day not after the shown one.
RateSave saveRate(const Schema& s, const TaxRate& r, const std::optional<QDate>& newFrom);
// Rows removed.
int deleteRate(const Schema& s, const QString& exchange, const QString& taxType, const QString& code, const Period& p);

// ---- STAXMASTER
struct StaxRow {
    QString from, to, flag, rate;  // as the grid shows them
};
// "code-description" choices of the window, in its order ("Select" second).
QStringList staxCodeChoices(const Schema& s);
QList<StaxRow> staxRows(const Schema& s, const QString& code);
// Replaces the code's rows in one transaction.
void saveStaxRows(const Schema& s, const QString& code, const QList<StaxRow>& rows);
// "Add Row": ends the last open period (to 31-12-2050) the day before the new one, which starts on
// the server's date but never on or before the last period's first day. False when the last row
// is not open.
bool addStaxRow(QList<StaxRow>& rows, const QDate& serverDate);

// ---- Client taxes detail
struct ClientTaxFlags {
    QString code, stax, nseTax, stamp, stt, tax1, tax2;
};
QList<ClientTaxFlags> clientsWithChargesOff(const Schema& s, const QDate& tradeDate, const QString& exchange,
                                            const QString& client, bool tax1, bool tax2);

// ---- STT calculation
struct SttRun {
    QDate tradeDate;
    QString excluded1, excluded2;
    Decimal optionsRate;
    QDate newSttDate;
    QString exchange;
    bool custodian = false;
    QString userId;
    QString companyName;
};
// Refuses a locked or posted date; rebuilds the statement (the custodian one for custodian
// trades) in one transaction under the day lock.
void runSttCalculation(const Schema& s, const SttRun& run);

}  // namespace taxes
