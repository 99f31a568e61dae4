#pragma once
// The trade-file layouts of the trading terminals' and the exchange's exports that feed the day's
// staging table: one description per reader, saying where each value lies in a line and how it is
// read, and the reading of one line by its description into the row it stages. No database here:
// the import run (alt_trade_import.h) loads the rows and stages them.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace trades {

inline constexpr int kNoField = -1;
inline constexpr int kSameAsTrade = -2;  // the order time: the trade time again

enum class LineForm { Commas, QuotesRemoved, Csv };
// Dates: day, English month abbreviation and four-digit year with blanks, dashes or nothing
// between; "27-MAR-14" (the century 20); dd-mm-yyyy; the company's short-date form.
enum class DateForm { DayMonYear, DayMonYY, DigitsDayFirst, ShortDate };
enum class OptionRule { FxForBlankXxNa, FxForBlankXx, FxForBlankFf };
// A buy: the field is exactly "1"; "1" after trimming; "B" after trimming; "Buy" after trimming.
enum class SideRule { ExactlyOne, TrimmedOne, LetterB, WordBuy };
// The price: a number as written; in hundredths unless the whole-price switch (Focus); the same,
// never divided under the undivided-price company (NOW); the leading number, in hundredths unless
// the layout row's RATE_DEC is "Y".
enum class PriceRule { AsWritten, Hundredths, NowHundredths, RateDec };
// What a line must hold to be staged (else it counts nowhere).
enum class Guard { None, UserId, TradeNo, Field };
// New contracts then validation; validation then new contracts; the CTCL validation then new
// contracts.
enum class Handover { ContractsFirst, ValidateFirst, CtclValidateFirst };

struct TradeLayout {
    QString reader;
    LineForm form = LineForm::Commas;
    bool header = false;
    int minFields = 26;
    // Fields from 0.
    int tradeNo = 0, status = 1, instrument = 2, symbol = 3, expiry = 4, strike = 5, optionType = 6;
    int descriptor = kNoField;  // "SYMBOL~F:27-MAR-14", "ABC~O:24-APR-14:CE:120": the contract in one field
    int userId = 11, side = 13, qty = 14, price = 15, client = 17;
    int member = 18;            // kNoField: the window's member id
    int tradeDate = 22;         // the date, then the time from character timeFrom
    int tradeDateChars = 11;
    int timeFrom = 13;
    int timeChars = -1;         // -1: to the end
    int tradeTime = kNoField;   // a field of its own holds the time
    int orderNo = 23;
    int orderTime = 25;         // the time from character 13; kNoField: none; kSameAsTrade
    int ctclId = kNoField;
    bool ctclTrimmed = false;   // the CTCL id trimmed, "0" read as none
    int dateCheck = 22;         // the field whose date the first line must carry
    int expiryChars = -1;       // -1: the trimmed field
    bool statusFixed = false;   // "11" for every line (status unused)
    DateForm tradeDateForm = DateForm::DayMonYear;
    DateForm expiryForm = DateForm::DayMonYear;
    bool instrumentTrimmedInName = true;
    bool userIdBeforeDash = false, clientBeforeDash = false;
    bool memberCut5 = true;
    SideRule sideRule = SideRule::ExactlyOne;
    bool sideAsCode = false;    // BUYSELLIND "1"/"2", else the field as written
    PriceRule priceRule = PriceRule::AsWritten;
    bool strikeHundredths = false;  // the strike follows the whole-price switch
    OptionRule optionRule = OptionRule::FxForBlankXxNa;
    Guard guard = Guard::UserId;
    int guardField = kNoField;
    bool skipStatus17 = false;
    bool aList = true, vList = true, aZerosStripped = false;
    int aListField = kNoField;  // the value the "A" list admits, else the user id
    bool keyTime = false, keyPrice = false;  // members of the duplicate key besides number, order, quantity, status
    Handover handover = Handover::ContractsFirst;
    bool brokerage = false;     // prices the staged clients at the end when asked
    bool ownDateMessage = false;  // "File Doesn't Belongs To Given Date" (title "Validate")
};

// The layouts, by reader name: FOimportTXT, FOImportVPN, FOimportFocus, FOimportEXP,
// FOimportTXT_Now, FOimport_AsianCRC, OMNI_IMPORT, NEWTRFILE_US, FOimport_TR01, ConnectTONse_File
// (the CTCL trade file; its fields counted from 1 where it is described) (CUSTOM_IMPORT's
// positions come from its layout row: customLayout).
const std::vector<TradeLayout>& tradeLayouts();
// nullptr when no layout has that name.
const TradeLayout* tradeLayout(const QString& reader);

// The user-defined layout from the positions of its row (column name -> position from 0, -1 when
// null) and its RATE_DEC flag handled by the run.
TradeLayout customLayout(const std::vector<std::pair<QString, int>>& positions);

// What a run gives the reading of its lines.
struct LayoutSwitches {
    bool wholePrice = false;      // Focus and NOW: prices as written
    bool undividedPrice = false;  // NOW, the company name in capitals matching MIVRA*
    bool rateDec = false;         // CUSTOM_IMPORT: RATE_DEC "Y"
    QString shortDateFormat;      // NEWTRFILE_US: PARA.SHORTDATEFORMAT (empty: dd/MM/yyyy)
    QString memberId;             // the window's member id
    bool aListByCtcl = false;     // the "A" list admits the CTCL id instead of the user id
};

// One line as it is staged. Numbers are plain decimal texts, dates valid; empty texts stage NULL.
struct StagedLine {
    QString tradeNo, orderNo, status, instrument, symbol, optionType, strike, price, qty, userId, client, member, securityName,
        buySell, tradeTime, orderTime, ctclId, aValue;
    QDate tradeDate, expiry;
    bool guard = true;  // false: the line is staged nowhere
};

// The fields of a line in the layout's form; empty for a blank line.
QStringList splitTradeLine(const TradeLayout& layout, const QString& line);

// The line read by its layout. A line that its guard drops before its numbers are read (an empty
// trade number where that is the guard) gives guard false and nothing else. Throws TradeLineError
// (fields named from 1 as refusals show them) for too few fields, a trade or order number or a
// price that is no number, a date that does not read in its form, a contract descriptor without
// its parts.
StagedLine readTradeLine(const TradeLayout& layout, const QStringList& fields, qint64 line, const LayoutSwitches& switches);

// The date of the first line's date-check field; throws TradeLineError when it does not read.
QDate fileDateOf(const TradeLayout& layout, const QStringList& fields, qint64 line, const LayoutSwitches& switches);

// A date in one of the forms; invalid when the text does not read.
QDate readLayoutDate(QStringView text, DateForm form, const QString& shortDateFormat = {});

}  // namespace trades
