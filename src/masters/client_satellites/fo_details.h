#pragma once
// The derivatives settings of one client in a client table (PARTYMST or PARTYMST_PENDING): the
// twenty columns read into fields and written back.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace satellites {

enum class FoKind {
    List,         // a null column leaves the field as it is
    ListYes,      // a null column shows "Y"
    ListNo,       // a null column shows "N"
    BrokerageType,  // a null column shows "C"; an empty field saves "N"
    Text,         // a null column shows empty
    Number,       // shown with `decimals`; an empty field saves null
};

struct FoField {
    const char* control;   // the window's control
    const char* column;    // the table's column
    const char* caption;
    FoKind kind;
    QStringList choices;   // lists: in order, a blank choice is one blank
    int decimals = 0;      // numbers: the decimals shown
    int scale = 0;         // numbers: the column is numeric(14, scale)
};

// The twenty fields in the window's order (rows of three).
const QList<FoField>& foFields();

// Refuses (kit::Refusal) any table but PARTYMST and PARTYMST_PENDING.
void checkFoTable(const QString& table);

// The texts the client's row gives the fields, by control; a field the rules leave unchanged, or
// every field when the client has no row, is absent. Numbers come as the stored number's text.
QMap<QString, QString> showFoDetails(const QString& table, const QString& code);

// Writes the fields' texts (by control) into the client's row, adding the row with its code when
// there is none. One statement.
void saveFoDetails(const QString& table, const QString& code, const QMap<QString, QString>& fields);

}  // namespace satellites
