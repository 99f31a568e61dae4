#pragma once
// The "Calculating Bal" expression of PARA.FORMULA: a client's balance written over the balance
// columns (FOBAL1, NSEBAL1, ...). Formulas saved by earlier releases carry Oracle's DECODE, which
// the server does not know; they are accepted and run as the CASE they stand for.

#include <QString>

namespace common {

// The expression a company starts with (shown for an empty FORMULA).
QString defaultBalanceFormula();

// The formula as the server runs it: an empty one is the default, and each
// DECODE(e, s1, r1, ..., [d]) becomes a CASE that matches as DECODE does (a null search value
// matches a null expression). A DECODE that is not well formed is left for the server to refuse.
QString balanceFormulaSql(const QString& formula);

}  // namespace common
