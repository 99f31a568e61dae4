#pragma once
// The transaction file (FLT) of one of the broker's beneficiary accounts into the depository
// transaction table: the delivery lines it recognises (inter-depository, clearing, off-market),
// each once, then the client codes of the counter accounts. One transaction per file. Widget-free.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace depository {

struct FltOptions {
    QString path;
    bool pool = false;              // the "Pool" file type; else "Bene." (the pool accounts' lines left out)
    bool settlementUpdate = false;  // inter-depository lines take the settlement paid out that day
    bool ignoreNsccl = false;
    QWidget* fileBox = nullptr;     // takes the focus after "Wrong FLT"
};

struct FltResult {
    qint64 imported = 0;
    qint64 alreadyImported = 0;
    // Counter accounts ("DPID/DPCLIENTID") that more than one enabled client has: left without code.
    QStringList unmapped;
};

// A file whose account is no beneficiary account of SUBCLIENTFO refuses with "Wrong FLT". Any
// other failure refuses with its text, "-> Line No: " and the step (1 the header, 2 the lines, 4
// the client codes), and the table stays as it was. `progress` takes the lines read.
FltResult importFlt(const FltOptions& options, const std::function<void(qint64)>& progress = {});

}  // namespace depository
