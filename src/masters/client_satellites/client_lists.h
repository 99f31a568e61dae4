#pragma once
// The look-up lists round the client master: accounts, group clients, states, banks, depository
// participants and a client's depository accounts. Widget-free: each returns the rows a picker
// shows, on the session's connection.

#include <QString>
#include <QStringList>
#include <array>

#include "common/window/pick_list.h"

namespace satellites {

// The "Search On" choices of the account lists, in their order.
const QStringList& searchOnChoices();

struct AccountFilter {
    QString searchOn = QStringLiteral("Name");  // one of searchOnChoices()
    QString search;                             // the beginning of the chosen column; empty: any
    QString branch;                             // a branch code exactly; empty: every branch
    bool clients = true;                        // client accounts, else every other account
};

// At most this many accounts are listed.
inline constexpr int kAccountRows = 50;

// Code, name, group client, branch, account group, "DPCODE-DPACCOUNTNO" and short name of the
// accounts that match, in code order. Members and accounts without a ledger group are never listed.
kit::PickList accountList(const AccountFilter& f);

// Every branch code of BRANCHMST.
QStringList branchCodes();

// Every column of every group client; with a search, the groups whose name begins with it.
kit::PickList groupClientList(const QString* search);

// Code and name of the states; with a name, those whose name begins with it.
kit::PickList stateList(const QString& name);

// Code, name and MICR of the banks; with a search, those whose MICR (or name) begins with it.
kit::PickList bankList(const QString* search, bool byMicr);

// Id and name of the depository participants; with a search, those whose name begins with it.
kit::PickList participantList(const QString* search);

// Participant id, client id and name of the client's depository accounts.
kit::PickList subClientList(const QString& client);

// "Finish" of the list of chosen clients: the codes fill the program's chosen-client slots from 0,
// the slot after the last is emptied, and slots 0 to 14 hold nothing else. More than 15 codes are
// refused (kit::Refusal) and nothing changes.
void handBackChosen(const QStringList& codes, std::array<QString, 16>& parties);

}  // namespace satellites
