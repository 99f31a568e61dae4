#pragma once
// Reads the cell texts of the first sheet of an .xlsx file (shared strings resolved, numbers as
// written), keyed by cell reference ("A1").

#include <QMap>
#include <QString>

QMap<QString, QString> readXlsxCells(const QString& path);
