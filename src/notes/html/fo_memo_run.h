#pragma once
// The memo window's NSE and MCX derivatives contract notes without the window: the options the
// window hands over, the two writers and the generation over days and the day's numbered clients.

#include <QDate>
#include <QString>

#include "notes/html/cust_note_run.h"

namespace notes {

// What the memo window's controls hand to the notes.
struct FoMemoNoteOptions {
    QString exchange;              // Combo2
    QString settlement;            // Text1 (the notes list no closing rates)
    QString root;                  // Text4
    QString client;                // one client, as typed; empty: every client numbered on the day
    bool perClientFolder = false;  // Option4 "TRAVANT"
    bool bseNov2013 = false;       // the BSE notes in the layout of 1 November 2013, else the old one
    FoNoteOptions note;            // Check1 to Check7, Check10, the logo address, the company name
};

// The NSE note ("FOCN_") of one client and day, for an NFO run only.
QString WriteNseFoContractNoteHtml(const QString& client, QString& folder, const QDate& day, CustNoteRun& run);
// The MCX note ("MCXFOCN_") of one client and day, for an MFO run only.
QString WriteMcxFoContractNoteHtml(const QString& client, QString& folder, const QDate& day, CustNoteRun& run);
// The BSE note ("BSEFOCN_") of one client and day, for a BFO run only: the old layout, and the
// layout of 1 November 2013.
QString WriteBseFoNote(const QString& client, QString& folder, const QDate& day, CustNoteRun& run);
QString WriteBseFoNoteNov2013(const QString& client, QString& folder, const QDate& day, CustNoteRun& run);

// The notes from `from` to `to`: NSE notes for NFO, MCX notes for MFO, BSE notes in the chosen
// layout for BFO; any other exchange, or a missing company, parameter or station row of the
// exchange (for BFO also a doubled company row or a missing PARA row), is refused before anything
// is written. focont.log in the program folder is replaced and gets the rejected codes. Returns the
// number of notes written.
int generateContractNotes(const FoMemoNoteOptions& options, const QDate& from, const QDate& to, QString& folder,
                          CustNoteTally& tally, const CustRunHooks& hooks = {});

}  // namespace notes
