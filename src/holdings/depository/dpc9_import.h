#pragma once
// The CDSL statement file (DPC9) into the depository transaction and holding tables, and the
// dated history copy of the holdings. The file is checked line by line as its rows are stored, all
// in one transaction. Widget-free.

#include <QDate>
#include <QString>
#include <functional>

namespace depository {

// NSDLTRX_CDSL (its SETTNO and NSDL_REFNO wide enough) and HOLDINGMST_CDSL when missing.
void ensureDpc9Tables();

struct Dpc9Result {
    qint64 transactions = 0;  // rows stored into NSDLTRX_CDSL
    qint64 holdings = 0;      // rows stored into HOLDINGMST_CDSL
};

// Each account header replaces its client's balances (every date) and transactions of the range,
// as the lines come: a later header of the same client replaces what an earlier one stored. With
// keepHistory the holding table is then copied whole into HLDddmmyyyy of the holding date. A line
// that cannot be stored refuses the file (common::Refusal naming the line and why) and nothing
// changes; an invalid holding date refuses with "Invalid or blank date.".
// `progress` takes the lines read.
Dpc9Result importDpc9(const QString& path, const QDate& holdingDate, bool keepHistory,
                      const std::function<void(qint64)>& progress = {});

// The history copy's name: "HLD" and the date as ddmmyyyy.
QString historyTableName(const QDate& holdingDate);

}  // namespace depository
