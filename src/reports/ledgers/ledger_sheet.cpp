/*
 * Copies the visible part of a table widget into a sheet file in the program folder, named after
 * the client code.
 */
#include "reports/ledgers/ledger_sheet.h"

#include <QDir>
#include <QTableWidget>

#include "common/output/report_output.h"
#include "common/window/grid.h"
#include "platform/files/text_files.h"
#include "platform/report/report.h"

namespace ledgers {

QString ledgerSheetPath(const QString& code) {
    const QString name = (code.isEmpty() ? QString() : common::CheckedFileName(code)) + QStringLiteral("_FinLedger.xls");
    return QDir(files::programFolder()).filePath(name);
}

QString writeGridSheet(const QTableWidget* grid, const QString& code) {
    // Comes first so that an unusable code throws before the grid is read.
    const QString path = ledgerSheetPath(code);
    // The visible columns are collected once and used for header, rows and widths alike, which
    // keeps the three aligned.
    QList<int> columns;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) columns << c;
    QList<QList<report::Cell>> rows;
    QList<report::Cell> header;
    for (int c : columns) {
        // A column may have no header item; an empty title then holds its place.
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        header << report::Cell{h ? h->text() : QString(), {}, true};
    }
    rows << header;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QList<report::Cell> row;
        for (int c : columns) row << report::Cell{kit::cell(grid, r, c), {}};
        rows << row;
    }
    report::writeSheet(path, rows, QList<int>(columns.size(), 14), QStringLiteral("Fin"));
    return path;
}

}  // namespace ledgers
