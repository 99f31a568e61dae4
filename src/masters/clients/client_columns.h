#pragma once
// The client record and the client window, column by column: which control shows a PARTYMST
// column, how a stored value is shown, how the control's text is stored, which entries only a new
// client's row gets and which field-lock flag guards the control. The display, the reset and the
// record handed to the save all go through this one table.
//
// The window's state travels as a Form: control name -> text. A list's text is its chosen item
// ("" when none), a check box's is "1" or "0", the Debit/Credit pair is "Frame2" ("Debit" or
// "Credit"), a cell of the corporate grid is "Grid2.<row>".

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace clients {

using Form = QHash<QString, QString>;

enum class Kind {
    Text,      // a text box
    List,      // a list that takes only its items
    EditList,  // a list that also takes typed text
    Masked,    // a number box shown in a display format
    Date,      // a dd-mm-yyyy box
    Check,     // a check box
    Cell,      // a value cell of the corporate grid
};

enum class Show {
    Value,     // as stored, untrimmed; null: the default text (usually empty)
    NoCommas,  // as stored without any ","
    Date,      // dd-MM-yyyy
    Number,    // the stored number without trailing zeros
    Trimmed,   // trimmed; null: the default
    CheckY,    // ticked for "Y"
    CheckNotN, // ticked for anything but null and "N"
    Special,   // shown by its own rule (income, segment flags, broker, balances)
    NotShown,
};

enum class Write {
    Text,         // the text; empty: null
    NonBlank,     // the text when it holds more than blanks; otherwise the fallback (null when none)
    Fallback,     // the text; empty: the fallback (trimmed test when `trimTest`)
    Date,         // empty: null; else the date read dd-mm-yyyy
    Number,       // empty: null; else the typed number
    NumberOrZero, // the number the text begins with, 0 when none
    CheckYN,      // "Y" or "N"
    CheckYNull,   // "Y" or null
    Special,
    NotWritten,
};

struct Binding {
    QString column;
    QString control;
    Kind kind = Kind::Text;
    int tab = 0;  // -1 the window's top part; 0 to 4 the tabs
    QString caption;
    QStringList items;
    Show show = Show::Value;
    QString showDefault;  // shown for a null column (a list's default item)
    Write write = Write::Text;
    QString writeFallback;
    bool trimTest = false;
    int limit = 0;        // entry limit in characters (0: none)
    QString format;       // display format of a number box
    QString lockFlag;     // the CLNTSEC flag that locks the control
    // A number box's column is numeric(precision, scale) (0: no number check): the save refuses a
    // value it cannot hold before anything is written, naming the box by numberLabel (for
    // NumberOrZero the number the text begins with, so only its size can fail).
    int precision = 0, scale = 0;
    QString numberLabel;
};

// Every bound column, in the order of the record.
const std::vector<Binding>& bindings();
const Binding* bindingOfControl(const QString& control);

// Columns and their values that a new client's row gets besides the window's (LOGIN_USERID is
// the login user's id).
QVariantMap newClientColumns(const QString& loginUserId);

// Fixed item lists of the window.
namespace items {
const QStringList& yesNo();          // "Y", "N"
const QStringList& blankYesNo();     // " ", "Y", "N"
const QStringList& decimals();       // "2" to "9"
const QStringList& exchanges();      // "NFO", "BFO", "MFO", "SLB", "BSLB"
const QStringList& income();         // "0-3" ... "None"
}  // namespace items

// The financial years "2000-01" up to the one after the financial year of `today`, and at least
// up to `renewal` (a year the session's financial year gives).
QStringList renewalYears(const QDate& today, const QString& renewal = {});
// The renewal year of the financial year that ends with `finYearTo`: 31-03-2025 gives "2024-25".
QString renewalYearOf(const QDate& finYearTo);

// The 18 segment check boxes in position order.
const QStringList& segmentBoxes();
// The boxes' ticks for a stored segment string (null: "111000010000000000"; a 3- or 4-character
// string gains BSEFO).
QString segmentsShown(const QVariant& stored);
// The 18-character string of the boxes of the form.
QString segmentsOf(const Form& form);

// The form that shows a stored row (column names upper-case, a null column as a null QVariant),
// from a clean window: nothing of an earlier client remains.
Form showRow(const QVariantMap& row);

// The category the PAN gives ("Company", "Individual", "HUF"), or "" for none.
QString categoryOfPan(const QString& pan);
// The income item of a stored MIN_INCOME; "" for a value the list has no item for.
QString incomeItem(const QVariant& minIncome);

// The number text of a stored number: no trailing zeros ("-2500.00" gives "-2500").
QString numberText(const QVariant& stored);

// What the save writes of the form. `shown` is the form the display produced (empty for a new
// client): the opening balance and the BSE F&O balance are written only when they changed.
struct ClientRecord {
    QVariantMap columns;  // column -> value (null QVariant: null)
};
ClientRecord recordOf(const Form& form, const Form& shown, bool isNew, const QString& loginUserId);

}  // namespace clients
