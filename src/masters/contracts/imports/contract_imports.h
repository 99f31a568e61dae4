#pragma once
// The contract-master import of the window "Contract Master Import": the NSE contract file
// through the bulk loader or line by line, the BSE contract file through the loader, the MCX
// contract file line by line. The file is read once, every line checked as it is read; nothing is
// written unless every line passes, and the contracts are then added and their lot sizes set in
// one transaction.

#include <QString>

#include "masters/contracts/imports/import_support.h"

namespace contracts {

struct ContractImportRequest {
    QString exchange;  // the exchange box's text
    bool usingLoader = true;
    QString date;      // "dd-mm-yyyy": line-by-line readers add only contracts expiring after it
    QString fileName;
};

enum class ContractReader { NseLoader, NseLineByLine, BseLoader, McxLineByLine };
// By the exact text of the exchange box ("bfo" is not BFO) and the loader option.
ContractReader contractReaderFor(const QString& exchange, bool usingLoader);

// Each returns the number of contracts added, or -1 when nothing was imported (the reason shown).
// The NSE file's contracts are NFO contracts whatever exchange the box shows.
qint64 FOImp(const ImportContext& ctx, const ContractImportRequest& r);
qint64 importNseLineByLine(const ImportContext& ctx, const ContractImportRequest& r);
qint64 FOImp_BSE(const ImportContext& ctx, const ContractImportRequest& r);
qint64 FOImp_MCX(const ImportContext& ctx, const ContractImportRequest& r);

// The reader the request chooses.
qint64 runContractImport(const ImportContext& ctx, const ContractImportRequest& r);

}  // namespace contracts
