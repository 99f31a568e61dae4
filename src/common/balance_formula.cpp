#include "common/balance_formula.h"

#include <QStringList>

namespace common {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// The position after the quoted text that starts at `at` ('text' or "name", the quote doubled
// inside); the end of the text when it is not closed.
int afterQuoted(const QString& s, int at) {
    const QChar quote = s.at(at);
    int i = at + 1;
    while (i < s.size()) {
        if (s.at(i) != quote) {
            ++i;
        } else if (i + 1 < s.size() && s.at(i + 1) == quote) {
            i += 2;
        } else {
            return i + 1;
        }
    }
    return i;
}

// The arguments of the bracket that opens at `open`, split at its own commas; `end` is the
// position after its closing bracket. False when the bracket is not closed.
bool argumentsAt(const QString& s, int open, QStringList& args, int& end) {
    int depth = 0, start = open + 1;
    for (int i = open + 1; i < s.size();) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = afterQuoted(s, i);
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(')') || (c == QLatin1Char(',') && depth == 0)) {
            args << s.mid(start, i - start).trimmed();
            start = i + 1;
            if (c == QLatin1Char(')')) {
                end = i + 1;
                return true;
            }
        }
        ++i;
    }
    return false;
}

QString translated(const QString& s);

// DECODE(e, s1, r1, s2, r2, ..., [default]) as CASE; DECODE takes two nulls as equal.
QString caseOf(const QStringList& raw) {
    QStringList a;
    for (const QString& arg : raw) a << translated(arg);
    QString sql = QStringLiteral("CASE");
    for (int n = 1; n + 1 < a.size(); n += 2)
        sql += QStringLiteral(" WHEN (%1) IS NOT DISTINCT FROM (%2) THEN %3").arg(a.at(0), a.at(n), a.at(n + 1));
    if (a.size() % 2 == 0) sql += QStringLiteral(" ELSE ") + a.last();
    return sql + QStringLiteral(" END");
}

QString translated(const QString& s) {
    QString out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = afterQuoted(s, i);
            out += s.mid(i, end - i);
            i = end;
            continue;
        }
        if (!isNameStart(c) || (i > 0 && isNameChar(s.at(i - 1)))) {
            out += c;
            ++i;
            continue;
        }
        int j = i;
        while (j < s.size() && isNameChar(s.at(j))) ++j;
        const QString word = s.mid(i, j - i);
        int open = j;
        while (open < s.size() && s.at(open).isSpace()) ++open;
        QStringList args;
        int end = 0;
        if (word.compare(QLatin1String("decode"), Qt::CaseInsensitive) == 0 && open < s.size() && s.at(open) == QLatin1Char('(') &&
            argumentsAt(s, open, args, end) && args.size() >= 3) {
            out += caseOf(args);
            i = end;
        } else {
            out += word;
            i = j;
        }
    }
    return out;
}

}  // namespace

QString defaultBalanceFormula() {
    return QStringLiteral("FOBAL1 + FO_MGN_POSTED + DEM_CR + FUNDNSE + SEC_VALUE + CASE sign(NSEBAL1) WHEN -1 THEN 0 ELSE NSEBAL1 END");
}

QString balanceFormulaSql(const QString& formula) {
    if (formula.trimmed().isEmpty()) return defaultBalanceFormula();
    return translated(formula);
}

}  // namespace common
