/*
 * Moves two groups of columns between a client's PARTYMST row and its callers. The custodial pair
 * builds both its SELECT and its UPDATE from the one field table and carries the values as a map
 * from column to text. The print flag pair turns letters in the row into booleans and back. Both
 * readers give nullopt for a code without a row, and both writers call requireRelatedChange before
 * they touch the row, then write their columns in one UPDATE.
 */
#include "masters/client_satellites/client_flags.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"
#include "security/rights/client_rights.h"

namespace satellites {

namespace {
const common::Session& ses() { return common::session(); }
QString partyTable() { return ses().table(QStringLiteral("PARTYMST")); }
QString yn(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }
// Keeps the order of PrintFlags::capital and of the first six columns that readPrintFlags selects.
// Reordering one of the three alone would store a flag under another column.
const char* const kCapitalColumns[6] = {"CONTRACT", "CONFIRMATION", "DELVBILLPRINT", "NETPOS", "FINLGR", "DIFFBILL"};
}  // namespace

const QList<CustodialField>& custodialFields() {
    static const QList<CustodialField> fields{
        {"SEBI_REGNO", nullptr, "", 10},          {"CPCODE", nullptr, "", 12},
        {"STPDECIMAL", "123456789", "4", 0},      {"STPDECIMAL_BSE", "123456789", "4", 0},
        {"STPDECIMAL_FO", "123456789", "4", 0},   {"MRATEDEC_NSE", "123456789", "4", 0},
        {"MRATEDEC_BSE", "123456789", "4", 0},    {"MRATEDEC_FO", "123456789", "4", 0},
        {"STP_BROKROUND", "YN", "Y", 0},          {"STP_BROKROUND_BSE", "YN", "Y", 0},
        {"STP_BROKROUND_FO", "YN", "Y", 0},       {"STPEXPORTREQ", "YN", "Y", 0},
        {"CUST_STTYN", "YN", "Y", 0},             {"UCC_CODE", nullptr, "", 10},
    };
    return fields;
}

std::optional<QMap<QString, QString>> readCustodial(const QString& code) {
    QStringList columns;
    for (const CustodialField& f : custodialFields()) columns << QLatin1String(f.column);
    db::Query q(ses().Con1, QStringLiteral("SELECT %1 FROM %2 WHERE PAR_CODE = ?").arg(columns.join(", "), partyTable()), {code});
    if (!q.next()) return std::nullopt;
    QMap<QString, QString> values;
    for (int i = 0; i < columns.size(); ++i) {
        const CustodialField& f = custodialFields().at(i);
        QString v = q.text(i);
        // The export and STT switches count a blank as unset too.
        const bool blankIsNull = columns.at(i) == QLatin1String("STPEXPORTREQ") || columns.at(i) == QLatin1String("CUST_STTYN");
        // A null STPDECIMAL reads "4" and a blank CUST_STTYN reads "Y"; the columns outside
        // blankIsNull are replaced only when null.
        if (q.isNull(i) || (blankIsNull && v.trimmed().isEmpty())) v = QLatin1String(f.ifNull);
        values.insert(columns.at(i), v);
    }
    return values;
}

void saveCustodial(const QString& code, const QMap<QString, QString>& values) {
    clients::requireRelatedChange(clients::RelatedChange::Client);
    QStringList sets;
    QVariantList args;
    for (const CustodialField& f : custodialFields()) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(f.column));
        // A column missing from the map is still written, with a default-constructed text, so
        // callers must pass the full set that readCustodial returns and not just the edited
        // values.
        args << values.value(QLatin1String(f.column));
    }
    args << code;
    if (db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET %2 WHERE PAR_CODE = ?").arg(partyTable(), sets.join(", ")), args) == 0)
        throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Client Code does not exist"), ui::Icon::Critical);
}

std::optional<PrintFlags> readPrintFlags(const QString& code) {
    db::Query q(ses().Con1,
                QStringLiteral("SELECT CONTRACT, CONFIRMATION, DELVBILLPRINT, NETPOS, FINLGR, DIFFBILL, "
                               "coalesce(nullif(PRINTTAGS, ''), 'YYYYYYYYYY'), RS_FLAGS, CREATETRDFORBONUS FROM %1 WHERE PAR_CODE = ?")
                    .arg(partyTable()),
                {code});
    if (!q.next()) return std::nullopt;
    PrintFlags f;
    // Empty counts as set here, while the bonus flag below needs an explicit "Y".
    for (int i = 0; i < 6; ++i) f.capital[i] = q.text(i).isEmpty() || q.text(i) == QLatin1String("Y");
    const QString tags = q.text(6);
    // Positions count from 1 and mid() from 0, hence the minus one: box 5 has position 7 and reads
    // index 6. A tag shorter than ten characters leaves the boxes past its end unticked.
    for (size_t i = 0; i < kTagPositions.size(); ++i) f.fo[i] = tags.mid(kTagPositions[i] - 1, 1) == QLatin1String("Y");
    f.deposit = q.text(7).startsWith(QLatin1Char('Y'));
    f.bonus = q.text(8) == QLatin1String("Y");
    return f;
}

QString printTagsOf(const std::array<bool, 9>& fo) {
    QString tags(10, QLatin1Char('Y'));
    // Starts from ten "Y" and overwrites the mapped positions only. With just fo[5] off, position
    // 7 changes and the tag is "YYYYYYNYYY"; index 5 is never touched.
    for (size_t i = 0; i < kTagPositions.size(); ++i) tags[kTagPositions[i] - 1] = fo[i] ? QLatin1Char('Y') : QLatin1Char('N');
    return tags;
}

void savePrintFlags(const QString& code, const PrintFlags& f) {
    clients::requireRelatedChange(clients::RelatedChange::Client);
    QStringList sets;
    QVariantList args;
    for (int i = 0; i < 6; ++i) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(kCapitalColumns[i]));
        args << yn(f.capital[i]);
    }
    sets << QStringLiteral("PRINTTAGS = ?") << QStringLiteral("RS_FLAGS = ?") << QStringLiteral("CREATETRDFORBONUS = ?");
    args << printTagsOf(f.fo) << yn(f.deposit) << yn(f.bonus) << code;
    db::execute(ses().Con1, QStringLiteral("UPDATE %1 SET %2 WHERE PAR_CODE = ?").arg(partyTable(), sets.join(", ")), args);
}

}  // namespace satellites
