#pragma once
// The terminal and client-id map FOBRANCHFILE, kept by record type and exchange: terminal rows
// (no type), admitted user ids (A), client-id prefixes (P), valid client ids (V), valid codes of
// the margin file import (M) and valid CTCL ids (C). A row is known by its type, exchange, branch
// code, prefix and CTCL id: the import refuses a map where two rows share them.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace trades::utilities {

// The record types as the window offers them: caption and the type stored.
struct BranchRecordType {
    QString caption;
    QString type;
};
const QList<BranchRecordType>& branchRecordTypes();

struct BranchRow {
    QString recordType{};  // "" (terminal), A, P, V, M, C
    QString exchange{};    // empty reads as NFO
    QString branchCode{}, clientId{}, proClient{}, brokerCode{}, ctclId{}, prefix{}, station{}, remarks{};
};

// The rows of a type and exchange, by branch code.
QList<BranchRow> branchRows(const QSqlDatabase& db, const QString& owner, const QString& recordType, const QString& exchange);

// Add, change (the row `was` becomes `row`) and delete, each one statement. Refuse (common::Refusal,
// "Validate") an empty branch code, a value wider than its column, a client code (CLIENTID,
// PROCLIENT, BROKERCODE) not in the client master ("Invalid Client Code"), a row whose key another
// row has, and a change or delete of a row no longer there.
void addBranchRow(const QSqlDatabase& db, const QString& owner, const BranchRow& row);
void changeBranchRow(const QSqlDatabase& db, const QString& owner, const BranchRow& was, const BranchRow& row);
void deleteBranchRow(const QSqlDatabase& db, const QString& owner, const BranchRow& row);

}  // namespace trades::utilities
