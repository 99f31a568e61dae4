/*
 * Lets GoogleTest print Qt values as readable text; it finds these overloads through the
 * argument's type, so they sit in the global namespace like the Qt types.
 */
#pragma once
// Readable failure messages for Qt values in every test.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Items a and b print as ["a", "b"]; an empty list prints [""], just like one empty string.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << ']'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << "QVariant(" << v.typeName() << ", " << v.toString().toStdString() << ')'; }
