/*
 * Moves one exchange's PARA and PARAMETERS values to texts and back, driven throughout by the
 * paramFields() table. A load gives the text each field shows, and the caller keeps that set
 * because the save compares against it to find what changed. CheckParam1 may rewrite the texts it
 * is given, so the width check and the save need the rewritten set. The checks return a problem
 * for the caller to show, while a missing row or a save without changes throws. The number check,
 * the width check and the save share storedValue, so they judge the same value that is written.
 */
#include "params/param_save.h"

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "params/small_params.h"
#include "platform/db/db.h"
#include "schema/installer/ddl.h"

namespace params {

namespace {

// A NotSaved field names a column that another field has too, so each column is taken once and
// read once.
QStringList columnsOf(RowSet set) {
    QStringList columns;
    for (const ParamField& f : paramFields())
        if (f.row == set && !columns.contains(f.column)) columns << f.column;
    return columns;
}

// Throws instead of returning an empty hash: LoadParam1 could not tell that from a row of nulls
// and would show every field's null text.
QHash<QString, QVariant> readRow(RowSet set, const QString& exchange) {
    auto row = readFirstRow(set, exchange, columnsOf(set));
    if (!row)
        throw kit::Refusal(QStringLiteral("Error"), QStringLiteral("No parameter row in %1 for the exchange %2")
                                                             .arg(tableFor(set, exchange), exchangeKey(exchange)));
    return *row;
}

// The null text is returned as it stands, before any number formatting. A stored 0.500 in a Number
// field shows as 0.5.
QString textOf(const ParamField& f, const QVariant& value) {
    if (value.isNull()) return f.nullText;
    const QString text = shownText(value);
    return f.kind == FieldKind::Number ? plainNumber(text) : text;
}

QVariant storedValue(const ParamField& f, const QString& text) {
    switch (f.save) {
    case SaveRule::Date:
        // The null keeps the date type, so the column gets a typed null and the checks that look
        // for a string value pass it by.
        return text.isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(common::ToDbDate(text));
    case SaveRule::LeadingNumber:
        // Blanks alone count as empty here, whereas EmptyAs below replaces only a text with no
        // characters at all.
        return text.trimmed().isEmpty() ? QVariant() : QVariant(common::leadingNumber(text));
    case SaveRule::LeadingOrZero:
        return common::leadingNumber(text);
    case SaveRule::EmptyAs:
        return text.isEmpty() ? f.saveDefault : text;
    case SaveRule::Text:
    case SaveRule::NotSaved:
        break;
    }
    return text;
}

// An empty code is not missing, so an account may be left blank; a field that must be filled needs
// a test of its own, as the STT control account has in CheckParam1.
bool accountMissing(const QString& code) { return !code.isEmpty() && !common::PartyExists(code); }

// The refusal of an unknown account names the field, and its width when the code fills the box:
// a longer code was cut to fit, so the operator sees why the account he typed is not found.
FieldProblem unknownAccount(const QString& object, const QString& message, const QString& code) {
    const ParamField* f = paramField(object);
    QString text = QStringLiteral("%1\n\"%2\": no account has the code \"%3\".").arg(message, f ? shownCaption(*f) : object, code);
    // With a limit of 8, a code of 8 characters gets the extra sentence and one of 7 does not.
    if (f && f->maxLength > 0 && code.size() >= f->maxLength)
        text += QStringLiteral(" The field takes at most %1 characters.").arg(f->maxLength);
    return FieldProblem{object, QStringLiteral("Validate"), text};
}

// The most characters each character column of the exchange's two tables takes, keyed
// "TABLE.COLUMN".
QHash<QString, int> textWidths(const QString& exchange) {
    QHash<QString, int> out;
    for (const RowSet row : {RowSet::Para, RowSet::Parameters}) {
        const QString table = tableFor(row, exchange);
        const QHash<QString, int> widths = db::textColumnWidths(common::session().Con1, common::session().user, table);
        // The table name in the key keeps columns of the same name in the two tables apart.
        for (auto it = widths.begin(); it != widths.end(); ++it) out.insert(table + QLatin1Char('.') + it.key(), it.value());
    }
    return out;
}

}  // namespace

QString fieldName(const ParamField& f) {
    if (!f.caption.isEmpty()) return QStringLiteral("\"%1\"").arg(shownCaption(f));
    // A field without a caption is named after its neighbour: tab 2, side L, place 5 looks for tab
    // 2, side L, place 4. When nothing stands there the object name is used.
    for (const ParamField& above : paramFields())
        if (above.tab == f.tab && above.side == f.side && above.place == f.place - 1)
            return QStringLiteral("the line under \"%1\"").arg(shownCaption(above));
    return f.object;
}

void AddParam1Columns() {
    const common::Session& s = common::session();
    schema::Ddl ddl(s.Con1, s.user);
    for (const QString& t : {QStringLiteral("PARA"), QStringLiteral("PARA_FIXES")}) ddl.ensureColumn(t, "FOPOSTINGPARAMETER", "varchar(1)");
    for (const QString& t : {QStringLiteral("PARA"), QStringLiteral("PARA_FIXES")}) ddl.ensureColumn(t, "MINSTAMPBILL", "varchar(1)", "'N'");
    for (const QString& t : {QStringLiteral("PARA"), QStringLiteral("PARA_FIXES")}) ddl.ensureColumn(t, "MEMBER", "varchar(1)", "'Y'");
    for (const QString& t : {QStringLiteral("PARA"), QStringLiteral("PARA_FIXES")}) ddl.ensureColumn(t, "MULTI_CLIENT", "varchar(350)");
    for (const QString& t : {QStringLiteral("PARA"), QStringLiteral("PARA_FIXES")}) ddl.ensureColumn(t, "DIFFSTAXCONTROL_FO", "varchar(1)", "'N'");
    // Each pair is split at its blank, giving TURNTAX_OPTIDX, TURNTAX_FUTIDX, TURNTAX_OPTSTK and
    // TURNTAX_FUTSTK in both tables. numeric(14,9) leaves five digits before the point.
    for (const char* pair : {"OPTIDX FUTIDX", "OPTSTK FUTSTK"})
        for (const QString& t : {QStringLiteral("PARA"), QStringLiteral("PARA_FIXES")})
            for (const QString& kind : QString::fromLatin1(pair).split(QLatin1Char(' ')))
                ddl.ensureColumn(t, QStringLiteral("TURNTAX_") + kind, "numeric(14,9)");
}

// Both rows are read before any text is built, so a missing row gives no half-filled set. Two
// fields on one column get their texts from the same value.
FieldTexts LoadParam1(const QString& exchange) {
    const QHash<QString, QVariant> para = readRow(RowSet::Para, exchange);
    const QHash<QString, QVariant> parameters = readRow(RowSet::Parameters, exchange);
    FieldTexts texts;
    for (const ParamField& f : paramFields())
        texts.insert(f.object, textOf(f, (f.row == RowSet::Para ? para : parameters).value(f.column)));
    return texts;
}

std::optional<FieldProblem> CheckField(const ParamField& f, QString& text) {
    const QString validate = QStringLiteral("Validate");
    switch (f.check) {
    case FieldCheck::Account:
        // Capitals are set before the lookup, which the fall-through then shares with
        // AccountAsTyped; that one looks the code up in the case it was typed.
        text = text.toUpper();
        [[fallthrough]];
    case FieldCheck::AccountAsTyped:
        if (accountMissing(text)) return unknownAccount(f.object, QStringLiteral("Invalid Client Code!"), text);
        break;
    case FieldCheck::Interval01:
    case FieldCheck::Interval23: {
        // The comparison is exact: an empty text, "00" or "1 " is refused along with any other
        // number.
        const QStringList allowed = f.check == FieldCheck::Interval01 ? QStringList{"0", "1"} : QStringList{"2", "3"};
        if (!allowed.contains(text)) return FieldProblem{f.object, validate, QStringLiteral("Invalid Posting Interval!")};
        break;
    }
    case FieldCheck::Date:
        if (!text.isEmpty() && !common::NormalizeDateText(text)) return FieldProblem{f.object, QString(), QStringLiteral("Invalid Date")};
        break;
    case FieldCheck::UpperCase:
        text = text.toUpper();
        break;
    case FieldCheck::None:
        break;
    }
    return std::nullopt;
}

namespace {
// A number field's value as the save would store it (a leading-number field's number, so only its
// size can fail), against its column; empty is the field's own rule.
std::optional<FieldProblem> CheckNumber(const ParamField& f, const QString& text) {
    if (f.precision == 0) return std::nullopt;
    const QVariant value = storedValue(f, text);
    // Nulls and values that are not strings have no number text to measure against the column.
    if (value.isNull() || value.metaType().id() != QMetaType::QString) return std::nullopt;
    try {
        common::checkedNumber(value.toString(), fieldName(f), f.precision, f.scale);
    } catch (const common::Refusal& r) {
        // The exception becomes a FieldProblem, so the caller learns which field to focus just as
        // with the other checks.
        return FieldProblem{f.object, r.title(), r.text()};
    }
    return std::nullopt;
}
}  // namespace

// Stops at the first problem, so fields after it in load order are neither checked nor rewritten.
// The four checks ahead of the loop see the texts before CheckField has changed them.
std::optional<FieldProblem> CheckParam1(FieldTexts& texts) {
    const QString validate = QStringLiteral("Validate");
    const QString sttControl = QStringLiteral("TxtFOSTTCONTROLACCOUNT");
    if (!texts.value("DtFOSTTONBILLEFFECTDATE").isEmpty() && texts.value(sttControl).isEmpty())
        return FieldProblem{sttControl, validate, QStringLiteral("STT Control A/c Can't Be Blank When STT applied on Bill")};
    if (accountMissing(texts.value(sttControl))) return unknownAccount(sttControl, QStringLiteral("Invalid Code!"), texts.value(sttControl));
    const QString margin = texts.value("TxtGEMARGINPER");
    if (!margin.isEmpty() && !common::readNumber(margin))
        return FieldProblem{"TxtGEMARGINPER", validate, QStringLiteral("Invalid G.E. Margin % ")};
    const QString optMtm = QStringLiteral("TxtOPTMTMCONTROLAC");
    if (accountMissing(texts.value(optMtm))) return unknownAccount(optMtm, QStringLiteral("Invalid Code!"), texts.value(optMtm));
    for (const ParamField& f : paramFields()) {
        QString text = texts.value(f.object);
        auto problem = CheckField(f, text);
        // Stored back before the problem is returned, so that the caller also sees the rewritten
        // text of a refused field.
        texts.insert(f.object, text);
        if (problem) return problem;
        if (auto number = CheckNumber(f, text)) return number;
    }
    return std::nullopt;
}

std::optional<FieldProblem> CheckParam1Widths(const QString& exchange, const FieldTexts& texts) {
    const auto widths = textWidths(exchange);
    for (const ParamField& f : paramFields()) {
        if (f.save == SaveRule::NotSaved) continue;
        const QVariant value = storedValue(f, texts.value(f.object));
        // Widths are keyed by upper-case column name. A column without a listed width reads 0 and
        // is skipped below as having no limit to check.
        const int width = widths.value(tableFor(f.row, exchange) + QLatin1Char('.') + f.column.toUpper(), 0);
        if (width <= 0 || value.metaType().id() != QMetaType::QString) continue;
        // The server counts characters, not UTF-16 units.
        const qsizetype length = value.toString().toUcs4().size();
        // A text that just fills the column passes: with width 10, ten characters are accepted and
        // eleven refused.
        if (length <= width) continue;
        return FieldProblem{f.object, QStringLiteral("Validate"),
                            QStringLiteral("Text Too Long!\n%1: the text has %2 characters; the field takes at most %3. Nothing was saved.")
                                .arg(fieldName(f))
                                .arg(length)
                                .arg(width)};
    }
    return std::nullopt;
}

void SaveParam1(const QString& exchange, const FieldTexts& loaded, const FieldTexts& now, bool isAdmin) {
    ColumnValues para, parameters;
    for (const ParamField& f : paramFields()) {
        if (f.save == SaveRule::NotSaved) continue;
        // For anyone but an administrator a changed lock date is passed over without a message; if
        // it was the only change, the save ends in the "nothing changed" refusal.
        if (f.column == QLatin1String("FODATELOCKNEW") && !isAdmin) continue;
        const QString text = now.value(f.object);
        // Shown texts are compared, not column values. A null column whose null text is left alone
        // therefore stays null instead of being filled with that text.
        if (text == loaded.value(f.object)) continue;
        (f.row == RowSet::Para ? para : parameters).append({f.column, storedValue(f, text)});
    }
    if (para.isEmpty() && parameters.isEmpty()) throw nothingChanged();
    db::Transaction tx(common::session().Con1);
    // PARA is written first. If the PARAMETERS update then finds no row, the throw skips the
    // commit, so the PARA change is not kept either.
    for (const auto& [set, values] : {std::pair{RowSet::Para, para}, std::pair{RowSet::Parameters, parameters}}) {
        if (!values.isEmpty() && updateFirstRow(set, exchange, values) == 0)
            throw kit::Refusal(QStringLiteral("Error"), QStringLiteral("No parameter row in %1 for the exchange %2: nothing was saved")
                                                                 .arg(tableFor(set, exchange), exchangeKey(exchange)));
    }
    tx.commit();
}

QString plainNumber(const QString& text) { return common::shownNumber(text); }

}  // namespace params
