/*
 * Turns one line of a trade file into a StagedLine, guided by a TradeLayout that says where each
 * field sits and which rule reads it. The layouts are plain data and the reading code is shared,
 * so one file kind differs from another only by its entry in the table or by the positions given
 * to customLayout. splitTradeLine cuts the line into the fields that fileDateOf and readTradeLine
 * take, and all three must be given the same layout. Positions count from 0 here, while errors
 * name them from 1. A bad value throws TradeLineError; a line to pass over comes back with guard
 * false.
 */
#include "trades/import/trade_layouts.h"

#include <QRegularExpression>
#include <algorithm>

#include "common/text/number_text.h"
#include "masters/contracts/rules/contract_rules.h"
#include "platform/db/decimal.h"
#include "trades/import/trade_file_lines.h"

namespace trades {

namespace {

// Each entry starts from the member defaults of TradeLayout and sets only what differs. Changing a
// default in the struct therefore changes every layout that does not set that member.
std::vector<TradeLayout> makeLayouts() {
    std::vector<TradeLayout> out;

    TradeLayout txt;  // the reference layout: every default above
    txt.reader = QStringLiteral("FOimportTXT");
    txt.skipStatus17 = true;
    txt.keyTime = true;
    out.push_back(txt);

    TradeLayout vpn;
    vpn.reader = QStringLiteral("FOImportVPN");
    vpn.minFields = 24;
    // Without a position the order time stays empty; it is not taken from the trade time, which
    // needs kSameAsTrade.
    vpn.orderTime = kNoField;
    vpn.optionRule = OptionRule::FxForBlankXx;
    vpn.guard = Guard::None;
    vpn.vList = false;
    vpn.brokerage = true;
    out.push_back(vpn);

    TradeLayout focus;
    focus.reader = QStringLiteral("FOimportFocus");
    focus.minFields = 24;
    focus.orderTime = kNoField;
    // The price is divided by 100 unless the wholePrice switch is on.
    focus.priceRule = PriceRule::Hundredths;
    out.push_back(focus);

    TradeLayout exp;
    exp.reader = QStringLiteral("FOimportEXP");
    exp.minFields = 25;
    exp.symbol = 2;
    exp.instrument = 3;
    exp.optionRule = OptionRule::FxForBlankXx;
    exp.userId = 10;
    // A line counts only when field 11 holds something; a blank one comes back with guard false.
    exp.guard = Guard::Field;
    exp.guardField = 11;
    exp.side = 12;
    exp.qty = 13;
    exp.price = 14;
    exp.client = 16;
    exp.member = 17;
    // The staged date and the date that fileDateOf checks come from the same field here, so the
    // two must move together.
    exp.tradeDate = exp.dateCheck = 20;
    exp.orderNo = 22;
    exp.orderTime = kNoField;
    exp.ctclId = 24;
    out.push_back(exp);

    TradeLayout now;
    now.reader = QStringLiteral("FOimportTXT_Now");
    // Strike and price are both divided by 100 in this file, but under different switches:
    // wholePrice stops both, undividedPrice stops the price alone.
    now.strikeHundredths = true;
    now.userIdBeforeDash = true;
    now.priceRule = PriceRule::NowHundredths;
    now.tradeDate = now.dateCheck = 21;
    now.guard = Guard::TradeNo;
    out.push_back(now);

    TradeLayout asian;
    asian.reader = QStringLiteral("FOimport_AsianCRC");
    asian.form = LineForm::Csv;
    asian.header = true;
    asian.minFields = 13;
    asian.orderNo = 1;
    asian.side = 4;
    asian.sideRule = SideRule::LetterB;
    asian.sideAsCode = true;
    // One field describes the whole contract, so the separate contract positions below are
    // switched off and readTradeLine takes its descriptor branch.
    asian.descriptor = 5;
    asian.instrument = asian.symbol = asian.expiry = asian.strike = asian.optionType = kNoField;
    asian.expiryForm = DateForm::DayMonYY;
    asian.qty = 6;
    asian.price = 7;
    asian.tradeDate = asian.dateCheck = 9;
    asian.tradeDateChars = 10;
    asian.tradeDateForm = DateForm::DigitsDayFirst;
    // The time has a field of its own, so timeFrom and timeChars play no part in this layout.
    asian.tradeTime = 10;
    asian.orderTime = kSameAsTrade;
    asian.userId = 11;
    asian.client = 12;
    // The file names no member; readTradeLine takes memberId from the switches instead.
    asian.member = kNoField;
    asian.statusFixed = true;
    asian.brokerage = true;
    out.push_back(asian);

    TradeLayout omni;
    omni.reader = QStringLiteral("OMNI_IMPORT");
    omni.minFields = 25;
    omni.optionRule = OptionRule::FxForBlankXx;
    omni.side = 12;
    omni.qty = 13;
    omni.price = 14;
    omni.client = 16;
    omni.member = 17;
    omni.tradeDate = 20;
    // The checked date and the staged date are different fields here: fileDateOf reads 21,
    // readTradeLine stages 20.
    omni.dateCheck = 21;
    omni.userId = 22;
    omni.orderNo = 23;
    omni.orderTime = 24;
    omni.guard = Guard::TradeNo;
    omni.keyPrice = true;
    out.push_back(omni);

    TradeLayout us;
    us.reader = QStringLiteral("NEWTRFILE_US");
    us.header = true;
    us.minFields = 21;
    us.symbol = 1;
    us.instrument = 2;
    us.expiry = 3;
    // The ten characters are cut from the raw field before any trimming, so leading blanks count
    // among them.
    us.expiryChars = 10;
    // Dates of this form are read with the shortDateFormat switch, so the result depends on that
    // setting and not on the file alone.
    us.expiryForm = DateForm::ShortDate;
    us.strike = 4;
    us.optionType = 5;
    us.userId = 8;
    us.side = 10;
    us.sideRule = SideRule::WordBuy;
    us.sideAsCode = true;
    us.qty = 11;
    us.price = 12;
    us.client = 14;
    us.member = 15;
    us.memberCut5 = false;
    us.tradeDate = us.dateCheck = 16;
    us.tradeDateChars = 10;
    us.tradeDateForm = DateForm::ShortDate;
    // Field 16 holds date and time together and timeFrom counts from 1. In "05/03/2024 10:15:30"
    // the first 10 characters are the date, and the 8 from position 12 are "10:15:30".
    us.timeFrom = 12;
    us.timeChars = 8;
    us.orderNo = 18;
    us.orderTime = kSameAsTrade;
    us.statusFixed = true;
    us.guard = Guard::Field;
    // Field 20 has two uses: a blank one makes the line pass over, and its value becomes aValue
    // unless aListByCtcl is on. It is the last of the 21 fields the layout requires.
    us.guardField = us.aListField = 20;
    us.aZerosStripped = true;
    us.handover = Handover::ValidateFirst;
    us.brokerage = true;
    out.push_back(us);

    // The exchange's TR01 file, its fields numbered here from 0 (the layout numbers them from 1).
    TradeLayout tr01;
    tr01.reader = QStringLiteral("FOimport_TR01");
    tr01.minFields = 44;
    tr01.instrument = 4;
    tr01.symbol = 5;
    tr01.expiry = 6;
    // contractName gets the instrument exactly as the file has it, padding included, while the
    // staged instrument itself is trimmed.
    tr01.instrumentTrimmedInName = false;
    tr01.strike = 7;
    tr01.optionType = 8;
    tr01.optionRule = OptionRule::FxForBlankFf;
    tr01.member = 11;
    tr01.price = 12;
    tr01.tradeDate = tr01.dateCheck = 13;
    tr01.qty = 14;
    tr01.side = 16;
    tr01.userId = 31;
    tr01.orderNo = 33;
    tr01.client = 35;
    tr01.orderTime = 43;
    tr01.statusFixed = true;
    tr01.guard = Guard::Field;
    tr01.guardField = 13;
    tr01.aZerosStripped = true;
    tr01.handover = Handover::ValidateFirst;
    out.push_back(tr01);

    // The exchange's CTCL trade file (27 fields from 1; here from 0): the trade date of field 22,
    // the CTCL id of field 27, the CTCL validation before the new contracts.
    TradeLayout ctcl;
    ctcl.reader = QStringLiteral("ConnectTONse_File");
    ctcl.minFields = 27;
    ctcl.instrumentTrimmedInName = false;
    ctcl.optionRule = OptionRule::FxForBlankXx;
    ctcl.tradeDate = ctcl.dateCheck = 21;
    ctcl.orderTime = 22;
    ctcl.ctclId = 26;
    // The id is trimmed and a plain "0" becomes empty, so "0" is not staged as an id.
    ctcl.ctclTrimmed = true;
    ctcl.guard = Guard::TradeNo;
    ctcl.aZerosStripped = true;
    ctcl.handover = Handover::CtclValidateFirst;
    ctcl.brokerage = true;
    out.push_back(ctcl);
    return out;
}

// The place in the array gives the month number, so the order matters and monthOf relies on there
// being twelve.
const QString kMonths[] = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
                           QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AUG"),
                           QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};

// The month of its three letters (ASCII, either case), or 0.
int monthOf(QStringView name) {
    for (int i = 0; i < 12; ++i)
        if (name.compare(kMonths[i], Qt::CaseInsensitive) == 0) return i + 1;
    // QDate treats month 0 as invalid, so an unknown name ends as an invalid date without a check
    // of its own.
    return 0;
}

// A position outside the line reads as empty instead of failing, so optional fields need no test
// where they are used. Whether empty is acceptable is left to the rule that reads the value.
QString field(const QStringList& f, int n) { return n >= 0 && n < f.size() ? f[n] : QString(); }

// The whole text (blanks aside) as a number, or a refusal of the line.
QString numberOf(const QString& text, qint64 line, int n, const QString& name) {
    QString out;
    if (!common::readNumber(text, &out)) throw TradeLineError(line, n + 1, name, QStringLiteral("\"%1\" is not a number").arg(shownValue(text)));
    return out;
}

// The division is done on db::Decimal, from text to text; "12345" becomes the value 123.45.
QString hundredths(const QString& number) { return db::decimalToText(db::decimalFromText(number) / 100); }

// The trimmed option type, "FX" (a future) for the values the layout's rule names; every other
// value as it stands ("XX" stays "XX" in the TR01 layout, which marks futures "FF").
QString optionOf(const QString& raw, OptionRule rule) {
    const QString v = raw.trimmed();
    // A blank means a future under every rule, so the cases only add the spelled-out marks. "NA"
    // is turned into "FX" by the first rule alone.
    bool future = v.isEmpty();
    switch (rule) {
        case OptionRule::FxForBlankXxNa: future = future || v == QLatin1String("XX") || v == QLatin1String("NA"); break;
        case OptionRule::FxForBlankXx: future = future || v == QLatin1String("XX"); break;
        case OptionRule::FxForBlankFf: future = future || v == QLatin1String("FF"); break;
    }
    return future ? QStringLiteral("FX") : v;
}

// "1234-5" gives "1234"; a value without a dash is kept whole, and one that begins with a dash
// gives an empty text.
QString beforeDash(const QString& v) { return v.section(QLatin1Char('-'), 0, 0).trimmed(); }

// Turns the invalid QDate that readLayoutDate returns into a refusal naming the line and field, so
// callers always get a valid date.
QDate requiredDate(const QString& text, DateForm form, qint64 line, int n, const QString& name, const LayoutSwitches& s) {
    const QDate d = readLayoutDate(text, form, s.shortDateFormat);
    if (!d.isValid()) throw TradeLineError(line, n + 1, name, QStringLiteral("\"%1\" is not a date of its form").arg(shownValue(text)));
    return d;
}

// Trimming comes before the cut, so leading blanks do not use up the characters meant for the
// date. readTradeLine cuts its trade date the same way.
QString tradeDateText(const TradeLayout& l, const QStringList& f, int n) { return field(f, n).trimmed().left(l.tradeDateChars); }

}  // namespace

const std::vector<TradeLayout>& tradeLayouts() {
    // Built on the first call and kept until the program ends, so the pointers that tradeLayout
    // hands out stay valid.
    static const std::vector<TradeLayout> layouts = makeLayouts();
    return layouts;
}

// The name must match exactly, case included. The result is null for an unknown name, and also for
// "CUSTOM_IMPORT", which is not in the table.
const TradeLayout* tradeLayout(const QString& reader) {
    for (const TradeLayout& l : tradeLayouts())
        if (l.reader == reader) return &l;
    return nullptr;
}

// Builds a layout from pairs of column name and position, counted from 0. A column that is not
// listed keeps the default position of TradeLayout, and when one is listed twice the last wins.
TradeLayout customLayout(const std::vector<std::pair<QString, int>>& positions) {
    TradeLayout l;
    l.reader = QStringLiteral("CUSTOM_IMPORT");
    int highest = 0;
    for (const auto& [column, at] : positions) {
        // Counted before the name is looked at, so a column that matches no name below still
        // raises the number of fields a line must have. A highest position of 18 requires 19
        // fields.
        highest = std::max(highest, at);
        if (column == QLatin1String("TRADENO")) l.tradeNo = at;
        else if (column == QLatin1String("TRSTATUS")) l.status = at;
        else if (column == QLatin1String("SYMBOL")) l.symbol = at;
        else if (column == QLatin1String("INSTRUMENT_TYPE")) l.instrument = at;
        else if (column == QLatin1String("EXPDATE")) l.expiry = at;
        else if (column == QLatin1String("STKPRICE")) l.strike = at;
        else if (column == QLatin1String("OPTTYPE")) l.optionType = at;
        else if (column == QLatin1String("USERID")) l.userId = at;
        else if (column == QLatin1String("CLIENTCD")) l.client = at;
        else if (column == QLatin1String("BUYSELLIND")) l.side = at;
        else if (column == QLatin1String("QTY")) l.qty = at;
        else if (column == QLatin1String("MKTRATE")) l.price = at;
        else if (column == QLatin1String("MEMBERID")) l.member = at;
        else if (column == QLatin1String("TRADEDATE")) l.tradeDate = l.dateCheck = at;
        else if (column == QLatin1String("ORDERNO")) l.orderNo = at;
        else if (column == QLatin1String("ORDER_TIME")) l.orderTime = at;
    }
    l.minFields = highest + 1;
    l.userIdBeforeDash = l.clientBeforeDash = true;
    l.sideRule = SideRule::TrimmedOne;
    // Under this rule the price is divided by 100 unless the rateDec switch is on; wholePrice has
    // no effect on it.
    l.priceRule = PriceRule::RateDec;
    l.guard = Guard::TradeNo;
    l.ownDateMessage = true;
    return l;
}

namespace {

// ^(\d{1,2})[ -]*([A-Za-z]{3})[ -]*(\d{4})$ read by hand: every line of a trade file carries
// such dates, and the expression's match and captures cost more than the rest of the line's checks.
QDate dayMonYear(QStringView t) {
    // Both helpers below move this one cursor, so the order of their calls is the grammar: day,
    // gap, month, gap, year. "5-MAR-2024" and "05Mar2024" both pass.
    qsizetype i = 0;
    // Reads at most the given count of digits and returns how many it found, so the caller can
    // tell no digits from a value of 0.
    auto digits = [&](int most, int& value) {
        const qsizetype from = i;
        value = 0;
        while (i < t.size() && i - from < most && t[i] >= u'0' && t[i] <= u'9') value = value * 10 + (t[i++].unicode() - u'0');
        return static_cast<int>(i - from);
    };
    auto gap = [&] {
        while (i < t.size() && (t[i] == u' ' || t[i] == u'-')) ++i;
    };
    int day = 0, year = 0;
    if (digits(2, day) == 0) return {};
    gap();
    const qsizetype month = i;
    for (int n = 0; n < 3; ++n, ++i) {
        // Past the end a null character is tested instead, which fails the letter check, so a
        // short text is refused without reading beyond it.
        const char16_t c = i < t.size() ? t[i].unicode() : u'\0';
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return {};
    }
    gap();
    // The year needs exactly four digits with nothing after them: "05MAR24" stops at two digits,
    // and "05MAR2024X" leaves the cursor short of the end.
    if (digits(4, year) != 4 || i != t.size()) return {};
    // Impossible days such as 31FEB2024 also come out invalid here, because QDate checks day,
    // month and year together.
    return QDate(year, monthOf(t.mid(month, 3)), day);
}

}  // namespace

QDate readLayoutDate(QStringView text, DateForm form, const QString& shortDateFormat) {
    // The common form is handled on the view, before the copy into a QString that the other forms
    // need.
    if (form == DateForm::DayMonYear) return dayMonYear(text.trimmed());
    const QString t = text.trimmed().toString();
    switch (form) {
    // Already handled above; the case is there so that the switch names each form.
    case DateForm::DayMonYear: break;
    case DateForm::DayMonYY: {
        static const QRegularExpression re(QStringLiteral("^(\\d{1,2})-([A-Za-z]{3})-(\\d{2})$"));
        const QRegularExpressionMatch m = re.match(t);
        if (!m.hasMatch()) return {};
        // Two-digit years are placed in the 2000s: "26-Dec-24" is 26 December 2024.
        return QDate(2000 + m.captured(3).toInt(), monthOf(m.captured(2)), m.captured(1).toInt());
    }
    case DateForm::DigitsDayFirst: {
        static const QRegularExpression re(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
        const QRegularExpressionMatch m = re.match(t);
        if (!m.hasMatch()) return {};
        // The day comes first: "05-03-2024" is 5 March.
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    }
    case DateForm::ShortDate:
        // Qt reads month names of a format in English, whatever the workstation's language.
        return QDate::fromString(t, shortDateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : shortDateFormat.trimmed());
    }
    return {};
}

QStringList splitTradeLine(const TradeLayout& layout, const QString& line) {
    // A blank line gives an empty list, which a caller can tell from a line of empty fields.
    if (line.trimmed().isEmpty()) return {};
    switch (layout.form) {
    case LineForm::Commas:
        // Empty fields are kept, since dropping one would shift every position after it.
        return line.split(QLatin1Char(','));
    case LineForm::QuotesRemoved:
        // Quotes are only stripped, so a comma inside a quoted value still separates fields; the
        // Csv form is the one that keeps it.
        return QString(line).remove(QLatin1Char('"')).split(QLatin1Char(','));
    case LineForm::Csv: {
        // A quoted value is one field, its commas included; "" inside it is one quote.
        QStringList out;
        QString cur;
        // True between an opening and a closing quote, where commas are text. For example "A
        // ""B"", C",5 gives the two fields A "B", C and 5.
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                        cur += c;
                        // Skips the second quote of the pair, which would otherwise be read as the
                        // closing one.
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    cur += c;
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                out << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        // The last field has no comma after it, so it is added here, even when empty: a line
        // ending in a comma has one more, empty field.
        out << cur;
        return out;
    }
    }
    return {};
}

// Needs only the dateCheck field, not minFields, so a file's date can be tested without reading
// the whole trade.
QDate fileDateOf(const TradeLayout& l, const QStringList& f, qint64 line, const LayoutSwitches& s) {
    if (f.size() <= l.dateCheck)
        throw TradeLineError(line, l.dateCheck + 1, QStringLiteral("trade date"), QStringLiteral("the line has %1 fields").arg(f.size()));
    return requiredDate(tradeDateText(l, f, l.dateCheck), l.tradeDateForm, line, l.dateCheck, QStringLiteral("trade date"), s);
}

// Reads the fields in dependency order: aValue needs the user and CTCL ids, and the final guard
// needs the user id and status. The switches s decide the divisions by 100, the member fallback
// and the source of aValue.
StagedLine readTradeLine(const TradeLayout& l, const QStringList& f, qint64 line, const LayoutSwitches& s) {
    StagedLine r;
    if (f.size() < l.minFields)
        throw TradeLineError(line, f.size() + 1, QStringLiteral("line"), QStringLiteral("the line has %1 fields, the layout needs %2").arg(f.size()).arg(l.minFields));
    // This guard is settled before any conversion, because an empty trade number would otherwise
    // be refused by numberOf. The other guards are judged at the end, so their lines must still
    // convert.
    if (l.guard == Guard::TradeNo && field(f, l.tradeNo).trimmed().isEmpty()) {
        r.guard = false;
        return r;
    }
    r.tradeNo = numberOf(field(f, l.tradeNo), line, l.tradeNo, QStringLiteral("trade number"));
    r.orderNo = numberOf(field(f, l.orderNo), line, l.orderNo, QStringLiteral("order number"));
    r.status = l.statusFixed ? QStringLiteral("11") : field(f, l.status);

    // The contract: its own fields, or one descriptor.
    QString expiryText;
    if (l.descriptor != kNoField) {
        const QString d = field(f, l.descriptor).trimmed();
        // "NIFTY~F:26-Dec-24" splits into "NIFTY~F" and the expiry, giving symbol NIFTY,
        // instrument FUTIDX, type FX and strike 0. An option goes on with type and strike:
        // "ABC~O:26-Dec-24:CE:1500" is an OPTSTK.
        const QStringList parts = d.split(QLatin1Char(':'));
        r.symbol = parts[0].section(QLatin1Char('~'), 0, 0);
        const bool future = d.contains(QLatin1String("~F:"));
        // Any symbol containing NIFTY counts as an index, so BANKNIFTY does too; the comparison is
        // case-sensitive.
        const bool index = r.symbol.contains(QLatin1String("NIFTY"));
        // Checked before parts[1] to parts[3] are read, since a missing part would be an access
        // beyond the list.
        const int needed = future ? 2 : 4;
        if (parts.size() < needed)
            throw TradeLineError(line, l.descriptor + 1, QStringLiteral("contract"),
                                 QStringLiteral("\"%1\" lacks its %2").arg(shownValue(d), future ? QStringLiteral("expiry") : QStringLiteral("expiry, option type or strike")));
        expiryText = parts[1].trimmed();
        r.instrument = QString::fromLatin1(future ? (index ? "FUTIDX" : "FUTSTK") : (index ? "OPTIDX" : "OPTSTK"));
        r.optionType = future ? QStringLiteral("FX") : parts[2].trimmed();
        r.strike = future ? QStringLiteral("0") : common::leadingNumber(parts[3]);
        r.expiry = requiredDate(expiryText, l.expiryForm, line, l.descriptor, QStringLiteral("expiry"), s);
        r.securityName = contracts::contractName(r.instrument, r.symbol, r.expiry);
    } else {
        const QString rawExpiry = field(f, l.expiry);
        // A negative expiryChars means the whole field, trimmed.
        expiryText = l.expiryChars < 0 ? rawExpiry.trimmed() : rawExpiry.left(l.expiryChars);
        r.instrument = field(f, l.instrument).trimmed();
        r.symbol = field(f, l.symbol).trimmed();
        r.optionType = optionOf(field(f, l.optionType), l.optionRule);
        r.strike = common::leadingNumber(field(f, l.strike));
        if (l.strikeHundredths && !s.wholePrice) r.strike = hundredths(r.strike);
        r.expiry = requiredDate(expiryText, l.expiryForm, line, l.expiry, QStringLiteral("expiry date"), s);
        r.securityName = contracts::contractName(l.instrumentTrimmedInName ? r.instrument : field(f, l.instrument), r.symbol, r.expiry);
    }

    // Side and quantity.
    const QString side = field(f, l.side);
    // Whatever the layout's rule does not match counts as a sell.
    bool buy = false;
    switch (l.sideRule) {
    case SideRule::ExactlyOne: buy = side == QLatin1String("1"); break;
    case SideRule::TrimmedOne: buy = side.trimmed() == QLatin1String("1"); break;
    case SideRule::LetterB: buy = side.trimmed() == QLatin1String("B"); break;
    case SideRule::WordBuy: buy = side.trimmed() == QLatin1String("Buy"); break;
    }
    // With sideAsCode the words or letters of a file become 1 for buy and 2 for sell; otherwise
    // the file's own text is kept, untrimmed.
    r.buySell = l.sideAsCode ? QString::fromLatin1(buy ? "1" : "2") : side;
    // Rounds to a whole number with halves going to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4. A sell is then stored negative: 50 sold is -50.
    db::Decimal qty = db::roundHalfEven(db::decimalFromText(common::leadingNumber(field(f, l.qty))), 0);
    if (!buy) qty = -qty;
    r.qty = db::decimalToText(qty);

    // The price.
    const QString priceText = field(f, l.price);
    switch (l.priceRule) {
    case PriceRule::AsWritten: r.price = numberOf(priceText, line, l.price, QStringLiteral("price")); break;
    case PriceRule::Hundredths:
        r.price = numberOf(priceText, line, l.price, QStringLiteral("price"));
        if (!s.wholePrice) r.price = hundredths(r.price);
        break;
    case PriceRule::NowHundredths:
        r.price = numberOf(priceText, line, l.price, QStringLiteral("price"));
        if (!s.wholePrice && !s.undividedPrice) r.price = hundredths(r.price);
        break;
    case PriceRule::RateDec:
        r.price = common::leadingNumber(priceText);
        if (!s.rateDec) r.price = hundredths(r.price);
        break;
    }

    // Who traded: terminal, client, member, CTCL id.
    r.userId = l.userIdBeforeDash ? beforeDash(field(f, l.userId)) : field(f, l.userId).trimmed();
    r.client = l.clientBeforeDash ? beforeDash(field(f, l.client)) : field(f, l.client).trimmed();
    r.member = l.member == kNoField ? s.memberId.trimmed() : field(f, l.member).trimmed();
    if (l.memberCut5) r.member = r.member.left(5);
    if (l.ctclId != kNoField) r.ctclId = field(f, l.ctclId);
    if (l.ctclTrimmed) {
        r.ctclId = r.ctclId.trimmed();
        if (r.ctclId == QLatin1String("0")) r.ctclId.clear();
    }
    // The CTCL id wins when aListByCtcl is on, then the layout's own field, then the user id. It
    // must come after the trimming above, so that a cleared "0" is empty here too.
    r.aValue = s.aListByCtcl ? r.ctclId : l.aListField == kNoField ? r.userId : field(f, l.aListField).trimmed();

    // When: the trade's date and time, the order's time.
    const QString when = field(f, l.tradeDate).trimmed();
    r.tradeDate = requiredDate(when.left(l.tradeDateChars), l.tradeDateForm, line, l.tradeDate, QStringLiteral("trade date"), s);
    r.tradeTime = l.tradeTime != kNoField ? field(f, l.tradeTime).trimmed() : when.mid(l.timeFrom - 1, l.timeChars).trimmed();
    // An order time field of its own carries a date in front: dropping 12 characters from "05 Mar
    // 2024 10:15:30" leaves "10:15:30".
    if (l.orderTime == kSameAsTrade) r.orderTime = r.tradeTime;
    else if (l.orderTime != kNoField) r.orderTime = field(f, l.orderTime).trimmed().mid(12).trimmed();

    switch (l.guard) {
    case Guard::None:
    case Guard::TradeNo: break;
    case Guard::UserId: r.guard = !r.userId.isEmpty(); break;
    case Guard::Field: r.guard = !field(f, l.guardField).trimmed().isEmpty(); break;
    }
    // Applied last, so a line with this status is passed over even when its guard field is filled.
    if (l.skipStatus17 && r.status.trimmed() == QLatin1String("17")) r.guard = false;
    return r;
}

}  // namespace trades
