#pragma once
// Loading, checking and saving the "Parameters" window's fields for one exchange, without the
// window: the texts of the fields go in and out keyed by object name.

#include <QString>
#include <optional>

#include "params/param_fields.h"

namespace params {

// The columns the window adds when missing (the installer adds the same).
void AddParam1Columns();

// The texts of all 84 fields for the exchange. Throws kit::Refusal when the exchange has no
// PARA or PARAMETERS row, db::DbError on a failing read.
FieldTexts LoadParam1(const QString& exchange);

struct FieldProblem {
    QString object;  // the field that keeps the focus
    QString title;   // empty: the program's title
    QString text;
};

// How a refusal names a field: its caption in quotes, or for the caption-less line the field above it.
QString fieldName(const ParamField& field);

// The field's own check; an account field's text is upper-cased first, a date's rewritten.
std::optional<FieldProblem> CheckField(const ParamField& field, QString& text);
// Every check of a save: the four save checks first, then each field's own check in load order,
// a number field's text checked against its column (common::checkedNumber).
// Rewrites the texts as the checks do (capitals, dates).
std::optional<FieldProblem> CheckParam1(FieldTexts& texts);

// A text longer than its column holds (widths read from the exchange's tables): the field, its
// length and the column's width, so that the save stops before anything is written.
std::optional<FieldProblem> CheckParam1Widths(const QString& exchange, const FieldTexts& texts);

// Writes the fields whose text differs from the loaded one into the exchange's two rows, in one
// transaction. The data lock date is written only for an administrator. Throws kit::Refusal
// (nothing written) when no field differs or a row to change is missing, db::DbError when the
// server refuses a value. A number field (checked by CheckParam1) stores the number its text
// begins with (0 when it begins with none).
void SaveParam1(const QString& exchange, const FieldTexts& loaded, const FieldTexts& now, bool isAdmin);

// A numeric column's text without trailing zeros of its fraction.
QString plainNumber(const QString& text);

}  // namespace params
