/*
 * Reads and writes the derivatives settings of one client through a single field table,
 * foFields(), which names for each setting the window's control, the database column and the rule
 * for an empty value. showFoDetails and saveFoDetails both build their SQL by walking this table,
 * so the statements follow any change to it. The table name passes checkFoTable before it enters
 * the SQL text.
 */
#include "masters/client_satellites/fo_details.h"

#include "common/refusal.h"
#include "common/session.h"
#include "platform/db/db.h"

namespace satellites {

namespace {

// A table name cannot be bound as a query parameter, so the check comes first and only a name that
// passed it is built into a statement.
QString tableName(const QString& table) {
    checkFoTable(table);
    return common::session().table(table);
}

}  // namespace

const QList<FoField>& foFields() {
    const QStringList yn{"Y", "N"}, blankYn{" ", "Y", "N"};
    // Built once, on the first call. The order decides the column positions that showFoDetails
    // reads by index. The control names are the keys of the field maps in exactly this spelling:
    // FOStampDutyPer is the key for the column FOSTAMPDUTYPER.
    static const QList<FoField> f{
        {"FONSETAX", "FONSETAX", "Turn. Tax Applied", FoKind::List, yn},
        {"TURNTAXPERFO", "TURNTAXPERFO", "Turn. Tax %", FoKind::Number, {}, 7, 7},
        {"FOMARGIN", "FOMARGIN", "G.E. Margin %", FoKind::Number, {}, 6, 6},
        {"MARGINTYPE", "MARGINTYPE", "Margin Type", FoKind::List, {" ", "Gross Exp", "Highest", "MG13", "SH13"}},
        {"FOGEMARGIN", "FOGEMARGIN", "Margin %(G.E.)", FoKind::Number, {}, 7, 7},
        {"OPTION_TAX_PER", "OPTION_TAX_PER", "Option Trxn. Per", FoKind::Number, {}, 9, 8},
        {"FOMARGINAPPLIED", "FOMARGINAPPLIED", "Margin Posting", FoKind::List, blankYn},
        {"FODAILYDIFFCODE", "FODAILYDIFFCODE", "Daily MTM A/c", FoKind::Text, {}},
        {"FOSTT", "FOSTT", "STT Calculate", FoKind::ListYes, yn},
        {"BROK_STRIKEPREM", "BROK_STRIKEPREM", "Brok. Applied (S+P)", FoKind::List, blankYn},
        {"FODAILYMARGINCODE", "FODAILYMARGINCODE", "Dly Mgn Code", FoKind::Text, {}},
        {"FO_TAX1", "FO_TAX1", "TAX1 Applied", FoKind::ListNo, yn},
        {"STAMPDUTYAPPLIED", "STAMPDUTYAPPLIED", "StampDuty Applied", FoKind::List, yn},
        {"FOStampDutyPer", "FOSTAMPDUTYPER", "StampDuty %", FoKind::Number, {}, 7, 9},
        {"FO_TAX2", "FO_TAX2", "TAX2 Applied", FoKind::ListNo, yn},
        {"RSTAX_FOSTAMP", "RSTAX_FOSTAMP", "Stax On Stampduty", FoKind::ListYes, yn},
        {"FOTAX1APPL", "FOTAX1APPL", "Stax On Tax1", FoKind::ListNo, yn},
        {"FOTAX2APPL", "FOTAX2APPL", "Stax On Tax2", FoKind::ListNo, yn},
        {"FOBROKFLAG", "FOBROKFLAG", "Brokerage Type", FoKind::BrokerageType, {"N", "C", "P"}},
        {"STAX_FONSETAX", "STAX_FONSETAX", "Stax On TrxnTax", FoKind::ListYes, yn},
    };
    return f;
}

void checkFoTable(const QString& table) {
    if (table != QLatin1String("PARTYMST") && table != QLatin1String("PARTYMST_PENDING"))
        throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Not a client table: %1").arg(table));
}

QMap<QString, QString> showFoDetails(const QString& table, const QString& code) {
    const QString name = tableName(table);
    QStringList columns;
    for (const FoField& f : foFields()) columns << QLatin1String(f.column);
    db::Query q(common::session().Con1,
                QStringLiteral("SELECT %1 FROM %2 WHERE PAR_CODE = ? LIMIT 1").arg(columns.join(QStringLiteral(", ")), name), {code});
    QMap<QString, QString> out;
    if (!q.next()) return out;
    for (int i = 0; i < foFields().size(); ++i) {
        const FoField& f = foFields().at(i);
        const QString control = QLatin1String(f.control);
        if (!q.isNull(i)) {
            out.insert(control, q.text(i));
            continue;
        }
        switch (f.kind) {
        // No entry is made, so the caller can keep what its list shows, whereas the empty entry
        // made for Text and Number clears the box.
        case FoKind::List: break;
        case FoKind::ListYes: out.insert(control, QStringLiteral("Y")); break;
        case FoKind::ListNo: out.insert(control, QStringLiteral("N")); break;
        case FoKind::BrokerageType: out.insert(control, QStringLiteral("C")); break;
        case FoKind::Text:
        case FoKind::Number: out.insert(control, QString()); break;
        }
    }
    return out;
}

void saveFoDetails(const QString& table, const QString& code, const QMap<QString, QString>& fields) {
    const QString name = tableName(table);
    QStringList columns, marks;
    QVariantList args;
    for (const FoField& f : foFields()) {
        // A control absent from the map reads as empty text and is saved as null, so callers pass
        // the complete set of fields. A blank list choice is one space, not empty, and is stored
        // as that space; only for the brokerage type does blank text become N.
        const QString text = fields.value(QLatin1String(f.control));
        QVariant value = text.isEmpty() ? QVariant() : QVariant(text);
        if (f.kind == FoKind::BrokerageType && text.trimmed().isEmpty()) value = QStringLiteral("N");
        columns << QLatin1String(f.column);
        // The values are bound as text, so a number column needs the cast; text that is not a
        // number makes the statement fail.
        marks << (f.kind == FoKind::Number ? QStringLiteral("CAST(? AS numeric)") : QStringLiteral("?"));
        args << value;
    }
    const auto& con = common::session().Con1;
    db::Transaction tx(con);
    QStringList assign;
    for (int i = 0; i < columns.size(); ++i) assign << columns.at(i) + QStringLiteral(" = ") + marks.at(i);
    const int changed = db::execute(con, QStringLiteral("UPDATE %1 SET %2 WHERE PAR_CODE = ?").arg(name, assign.join(QStringLiteral(", "))),
                                    QVariantList(args) << code);
    // No row changed means the client has none yet, so one is inserted. The code is the last
    // argument of the update and the first of the insert, matching the place of its mark in each
    // statement.
    if (changed == 0)
        db::execute(con,
                    QStringLiteral("INSERT INTO %1 (PAR_CODE, %2) VALUES (?, %3)")
                        .arg(name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    QVariantList{code} + args);
    tx.commit();
}

}  // namespace satellites
