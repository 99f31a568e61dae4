/*
 * Holds the rules for grid lines without touching a widget or the database. Cell texts become
 * exact decimals through cellNumber and number, which the totals, the exercise flag and the price
 * checks share, so a blank or non-numeric cell counts as zero in each. contractParts and
 * checkLines report bad input by throwing a Refusal that names the line, counted from 1.
 */
#include "trades/entry/trade_lines.h"

#include <QLocale>

#include "common/refusal.h"
#include "common/text/number_text.h"
#include "platform/db/decimal.h"

namespace trades::entry {

int columnCount(Book book) { return book == Book::AfterTransfer ? 21 : 17; }

// The order must follow the Column enum and the count must equal columnCount, since cells are
// addressed by number alone.
QStringList headings(Book book) {
    if (book == Book::AfterTransfer)
        return {"Client", "Client Name", "Contract", "Option Type", "StrikePrice", "Qty", "Trade Type", "AS/EX Flag",
                "Trade Price", "Brokerage", "Net Price", "Trade No", "Trade Time", "Order No", "Order Time", "Row Id",
                "BrokRecal", "BrokRound", "BrokOld", "Org. Code", "CTCL ID"};
    return {"Client Code", "Client Name", "Contract Name", "Opt Type", "Strike Price", "Traded Qty", "Trade Type",
            "EX/AS Flag", "Trade Price", "Brok", "Net Price", "Trade No", "Trade Time", "Order No", "Order Time", "ROWID",
            "CTCL ID"};
}

QString cellNumber(const QString& text) {
    const QString n = common::leadingNumber(text.trimmed());
    return n.isEmpty() ? QStringLiteral("0") : n;
}

namespace {
db::Decimal number(const QString& text) { return db::decimalFromText(cellNumber(text)); }
}  // namespace

// Quantities of 100, -75 and 50 give 150 bought and -75 sold; zero goes to neither side.
Totals quantityTotals(const QVector<TradeLine>& lines) {
    db::Decimal buy = 0, sale = 0;
    for (const TradeLine& l : lines) {
        const db::Decimal q = number(l.at(QtyCol));
        if (q > 0) buy += q;
        else if (q < 0) sale += q;
    }
    return {db::decimalToText(buy), db::decimalToText(db::truncTo(sale, 0))};
}

bool isOptionType(const QString& instrumentType) { return instrumentType.startsWith(QLatin1String("OPT")); }

OptionCell optionCell(const QString& instrumentType) {
    if (!isOptionType(instrumentType)) return {{QStringLiteral("FX")}, true, QStringLiteral("FX")};
    // The first choice is also the starting value, so the order matters: an OPTIDX line starts at
    // CE, any other option type at CA.
    const QStringList choices = instrumentType == QLatin1String("OPTIDX") ? QStringList{"CE", "PE", "CA", "PA"}
                                                                         : QStringList{"CA", "PA", "CE", "PE"};
    return {choices, false, choices.first()};
}

// Keeps the stored value as it is, where optionCell would put in a default.
OptionCell listedOptionCell(const QString& optionType) {
    if (optionType == QLatin1String("FX")) return {{QStringLiteral("FX")}, true, optionType};
    return {{"CA", "PA", "CE", "PE"}, false, optionType};
}

QString exerciseFlag(const QString& qtyText) { return number(qtyText) < 0 ? QStringLiteral("EX") : QStringLiteral("AS"); }

ContractParts contractParts(const QString& contract, int line) {
    const QString name = contract.trimmed().toUpper();
    // Fifteen is the 6 characters of the type plus the 9 of the date; a shorter name would make
    // the two overlap. FUTSTKABC28MAR2024 has 18 characters and splits into FUTSTK, ABC and 28
    // March 2024.
    const QDate expiry = name.size() >= 15 ? QLocale(QLocale::English).toDate(name.right(9), QStringLiteral("ddMMMyyyy")) : QDate();
    if (!expiry.isValid())
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Contract Name in Line:%1").arg(line));
    return {name.left(6), name.mid(6, name.size() - 15), expiry};
}

void checkLines(const QVector<TradeLine>& lines, const QSet<QString>& knownClients) {
    for (int i = 0; i < lines.size(); ++i) {
        const TradeLine& l = lines[i];
        // A line without a client code counts as empty whatever its other cells hold, but it still
        // takes up a line number.
        if (l.blank()) continue;
        QString fault;
        // The tests form one chain, so a line reports its first fault only. The blank tests come
        // before the sign test because number reads a blank as 0, which would pass as a price.
        if (!knownClients.contains(l.at(ClientCol).trimmed().toUpper())) fault = QStringLiteral("Invalid Client Entered in Line:");
        else if (l.at(ContractCol).trimmed().isEmpty()) fault = QStringLiteral("Blank Contract in Line:");
        else if (l.at(QtyCol).trimmed().isEmpty()) fault = QStringLiteral("Blank Qty in Line:");
        else if (l.at(PriceCol).trimmed().isEmpty()) fault = QStringLiteral("Trade Price is blank in Line:");
        else if (l.at(BrokCol).trimmed().isEmpty()) fault = QStringLiteral("Brokerage is Missing in Line:");
        else if (number(l.at(PriceCol)) < 0 || number(l.at(NetPriceCol)) < 0) fault = QStringLiteral("Negative Price in Line:");
        if (!fault.isEmpty()) throw common::Refusal(QStringLiteral("Validate"), fault + QString::number(i + 1));
    }
}

}  // namespace trades::entry
