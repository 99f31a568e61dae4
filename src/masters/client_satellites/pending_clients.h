#pragma once
// The clients waiting in PARTYMST_PENDING: their approval status and remark, and their release
// into the client master.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace satellites {

// File number, code, name, PAN and entry time ("dd-mm-yyyy hh24:mi:ss") of the pending clients
// entered up to the day whose status is 'Pending' (an empty status counts as 'Pending');
// an empty value reads "NA".
QList<QStringList> listPendingStatus(const QDate& upTo);

struct PendingStatus {
    bool found = false;
    QString status;  // "Pending" when empty
    QString remark;  // "NA" when empty
};
PendingStatus loadPendingStatus(const QString& code);

// Writes status and remark of the client; nothing (false) without a code or a remark.
bool updatePendingStatus(const QString& code, const QString& status, const QString& remark);

// The status choices, in their order.
const QStringList& pendingStatusChoices();

// Code, name, opening date ("dd-mm-yyyy"), PAN, branch and user of the clients not released yet.
QList<QStringList> listPendingClients();

// Copies the clients into PARTYMST (STTCALCULATIONYN and FOSTT 'Y'), marks their pending rows
// TRF_FLAG 'Y' and logs each new client "ADD", in one transaction. A code already in PARTYMST
// refuses the release before anything is written (kit::Refusal naming the codes), and so does a
// user without the right to add clients.
void releasePendingClients(const QStringList& codes);

// The 110 columns a release copies, in order.
const QStringList& releasedColumns();

}  // namespace satellites
