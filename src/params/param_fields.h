#pragma once
// The fields of the "Parameters" window: caption, control, column, row, what a null shows, the
// check of the field and how its text is stored. The window lays itself out from this table and
// the load and the save walk it, so a field is described once.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "params/exchange_rows.h"

namespace params {

enum class FieldKind {
    Text,      // free text; a null shows the field's null text
    Number,    // text of a numeric column, shown in plain decimal form
    Date,      // dd-mm-yyyy date box; empty shows and stores null
    List,      // pick-only list of codes
    EditList,  // list that also takes typed text
};

enum class FieldCheck { None, Account, AccountAsTyped, Interval01, Interval23, Date, UpperCase };

// How a save turns the field's text into the column's value.
enum class SaveRule {
    Text,           // the text, empty stores null
    LeadingNumber,  // the number the text begins with; blank stores null
    LeadingOrZero,  // the number the text begins with; empty gives 0
    EmptyAs,        // the text, empty gives saveDefault
    Date,           // dd-mm-yyyy, empty stores null
    NotSaved,       // a second view of a column another field saves
};

struct ParamField {
    QString object;   // control's object name
    QString caption;  // as the window stores it ("&&" draws one ampersand)
    QString column;
    RowSet row;
    FieldKind kind;
    QStringList items;  // lists only
    QString nullText;   // what a null column shows
    FieldCheck check = FieldCheck::None;
    SaveRule save = SaveRule::Text;
    QString saveDefault;  // EmptyAs
    int maxLength = 0;    // 0: no limit of its own
    int tab = 1;          // 1 to 4
    QChar side = QLatin1Char('L');  // L, R or B (full-width line at the bottom)
    int place = 1;        // top to bottom in its side
    // A number field's column is numeric(precision, scale): the value the save stores is read
    // through the number check before anything is saved. 0: no number column.
    int precision = 0, scale = 0;
};

// All 84 fields, in load order.
const std::vector<ParamField>& paramFields();
const ParamField* paramField(const QString& object);

// The caption as the window draws it ("&&" shows one ampersand).
QString shownCaption(const ParamField& field);

// The default balance expression shown for a null FORMULA.
extern const QString kDefaultFormula;

using FieldTexts = QHash<QString, QString>;  // object name -> text shown

}  // namespace params
