/*
 * Shows a query in a table widget and writes that table to an Excel sheet. The filling step stores
 * each field's raw value and format in item data roles beside the displayed text; the export reads
 * only the grid, so it depends on those roles and on the fixed rows above the data. It needs no
 * query or database of its own.
 */
#include "common/output/spread.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QHeaderView>
#include <QTableWidget>

#include "common/session.h"
#include "platform/db/db.h"
#include "platform/report/report.h"

namespace common {

namespace {

constexpr int kFormatRole = Qt::UserRole;  // the column's number/date format
constexpr int kValueRole = Qt::UserRole + 1;  // the raw value, for the Excel export
// Rows 0 to 4 hold titles, 5 the field names and 6 stays blank. The filling and the export both
// rely on this.
constexpr int kDataRow = 7;

// "0.00" also marks a column as numeric: the alignment and the export compare against this exact
// text. A 32-bit integer falls to the default and is treated as text.
QString columnFormat(const QSqlField& f) {
    switch (f.metaType().id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime: return QStringLiteral("dd-MM-yyyy");
        case QMetaType::Double:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return QStringLiteral("0.00");
        default: return QString();
    }
}

// Title rows: the company's name, address and compliance officer.
QStringList titleRows() {
    Session& s = session();
    QStringList address{QString(), QString(), QString(), QString()};
    db::Query para(s.Con1, QStringLiteral("SELECT ADD1, ADD2, ADD3, ADD4 FROM %1 "
                                          "ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                               .arg(s.table("PARA")));
    // Without a PARA row the four parts stay empty. The join keeps empty parts, so A, blank,
    // blank, D gives "A,,,D".
    if (para.next())
        for (int i = 0; i < 4; ++i) address[i] = para.text(i);
    QString name, number, email;
    db::Query p(s.Con1, QStringLiteral("SELECT COMP_OFF_NAME, COMP_OFF_CONT_NO, COMP_OFF_EMAIL FROM %1 "
                                       "ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
                            .arg(s.table("PARAMETERS")));
    if (p.next()) {
        name = p.text(0);
        number = p.text(1);
        email = p.text(2);
    }
    // The grid indexes titles 0 to 4, so this list must keep five entries.
    return {s.CompanyName, address.join(QLatin1Char(',')), QStringLiteral("Comp.Off.Name - ") + name,
            QStringLiteral("Comp.Off.No. - ") + number, QStringLiteral("Comp.Off.Email - ") + email};
}

QTableWidgetItem* item(const QString& text) {
    // Has no owner until setItem hands it to the grid.
    auto* i = new QTableWidgetItem(text);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

}  // namespace

void FillSpreadFromRecordset(db::Query& rs, QTableWidget* grid) {
    const QSqlRecord rec = rs.raw().record();
    const int fields = rec.count();
    const QStringList titles = titleRows();
    grid->setUpdatesEnabled(false);
    grid->clear();
    // clear() leaves spans in place, so those of an earlier fill are removed separately.
    grid->clearSpans();
    // Also cuts off the records of an earlier fill, since rows from 7 on are inserted one by one
    // below.
    grid->setRowCount(kDataRow);
    grid->setColumnCount(fields + 1);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    for (int r = 0; r < 5; ++r) {
        // A single field needs no span: it would cover just one cell.
        if (fields > 1) grid->setSpan(r, 1, 1, fields);
        auto* t = item(titles[r]);
        if (r == 0) {
            QFont f = t->font();
            f.setBold(true);
            t->setFont(f);
        }
        grid->setItem(r, 1, t);
    }
    QStringList formats;
    for (int c = 0; c < fields; ++c) {
        formats << columnFormat(rec.field(c));
        auto* h = item(rec.fieldName(c).toUpper());
        h->setData(kFormatRole, formats.last());
        grid->setItem(5, c + 1, h);
    }
    grid->resizeColumnsToContents();

    int row = kDataRow;
    while (rs.next()) {
        grid->insertRow(row);
        // The first record is at row 7 and gets 7 - 7 + 1 = 1.
        grid->setItem(row, 0, item(QString::number(row - kDataRow + 1)));
        for (int c = 0; c < fields; ++c) {
            // A null is stored as an invalid QVariant, which the export's isValid test tells apart
            // from a number.
            const QVariant v = rs.isNull(c) ? QVariant() : rs.value(c);
            auto* cell = item(report::formatValue(v, formats[c]));
            cell->setData(kValueRole, v);
            cell->setData(kFormatRole, formats[c]);
            cell->setTextAlignment(formats[c] == "0.00" ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
            grid->setItem(row, c + 1, cell);
        }
        ++row;
    }
    grid->resizeColumnsToContents();
    grid->setUpdatesEnabled(true);
}

void ExportSpreadToExcel(const QTableWidget* grid, const QString& path) {
    // Column 0 holds the record numbers and is left out of the sheet.
    const int fields = grid->columnCount() - 1;
    QList<QList<report::Cell>> rows;
    QList<int> widths;
    for (int c = 1; c <= fields; ++c) widths << 12;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QList<report::Cell> row;
        for (int c = 1; c <= fields; ++c) {
            const QTableWidgetItem* i = grid->item(r, c);
            report::Cell cell;
            if (i) {
                // Header items carry the column's format too, so rows above the data are given
                // none here.
                const QString format = r >= kDataRow ? i->data(kFormatRole).toString() : QString();
                const QVariant raw = i->data(kValueRole);
                cell.format = format;
                // The stored value is exported, not the rounded display: 12.3456 goes out with all
                // its decimals. A null number falls back to the cell's text.
                cell.value = format == "0.00" && raw.isValid() ? QVariant(raw.toString()) : QVariant(i->text());
                // Replaces the displayed text with the date itself, so the sheet gets a date
                // value.
                if (raw.typeId() == QMetaType::QDate || raw.typeId() == QMetaType::QDateTime) cell.value = raw;
                cell.bold = r == 0 || r == 5;
            }
            // A title row is one cell across all fields. Leaving the loop here also keeps long
            // titles from widening the first column.
            if (r < 5) {
                cell.span = fields;
                row << cell;
                break;
            }
            row << cell;
            // Widths count characters and start at 12; the longest header or value raises them.
            if (i) widths[c - 1] = std::max(widths[c - 1], static_cast<int>(i->text().size()));
        }
        rows << row;
    }
    try {
        report::writeSheet(path, rows, widths);
    } catch (const report::ReportError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace common
