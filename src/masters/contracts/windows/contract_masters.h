#pragma once
// What the contract specification, instrument master and symbol master windows read and write.
// Every statement runs on the session's connection and commits by itself.

#include <QDate>
#include <QString>
#include <QStringList>

namespace contracts {

// INSTRUMENT_TYPE of every INSTRUMENTS row, in table order; distinct (and sorted) on request.
QStringList instrumentTypes(bool distinct = false);

// BCODE and RCODE of the first contract of the type, symbol and expiry (any exchange).
struct ContractCodes {
    bool found = false;
    QString bcode;
    QString rcode;
};
ContractCodes getContractCodes(const QString& type, const QString& symbol, const QDate& expiry);
// Sets both codes (an empty code stores no value) on every exchange's row of the contract;
// returns the number of rows changed.
int saveContractCodes(const QString& type, const QString& symbol, const QDate& expiry, const QString& bcode,
                      const QString& rcode);
// Removes every contract of the symbol and expiry, whatever its type and exchange.
int deleteContracts(const QString& symbol, const QDate& expiry);
// The name the specification window shows: type, trimmed symbol and the expiry as ddMMyyyy.
QString specContractName(const QString& type, const QString& symbol, const QDate& expiry);

// Instrument master: the lot size of a type (empty when none or no row).
QString instrumentLotSize(const QString& type);
// Inserts the type or changes its lot size; both are stored without surrounding blanks.
void saveInstrument(const QString& type, const QString& lotSize);

// Symbol master: the row of a type and symbol.
struct SymbolRow {
    bool found = false;
    QString lotSize;
    QString mtmPercent;
};
SymbolRow symbolData(const QString& type, const QString& symbol);
// Inserts (empty lot or percentage stored as no value) or updates the row (empty lot: no value;
// the percentage is the number the text begins with, 0 when empty). A percentage its column
// cannot hold is refused (common::checkedNumber) before anything is written.
void saveSymbol(const QString& type, const QString& symbol, const QString& lotSize, const QString& mtmPercent);

}  // namespace contracts
