#pragma once
// The names of the clients' documents that the digital mailing accepts: the client code read
// from the name, and the beginning the segment and the document kind call for.

#include <QDate>
#include <QString>
#include <QStringList>

namespace mailing {

// The document kinds, in the order the windows offer them.
const QStringList& fileTypes();

// The segment codes of the mail tables.
inline const QString kSegmentNse = QStringLiteral("CASH-NSE");
inline const QString kSegmentBse = QStringLiteral("CASH-BSE");
inline const QString kSegmentFo = QStringLiteral("FO");
inline const QString kSegmentBseFo = QStringLiteral("BSEFO");

// The example name shown for a document kind (display only: acceptance follows
// expectedBeginning); empty for an unknown kind.
QString fileNameHint(const QString& fileType);

// The client code of a document name: its second "_" piece, or its first for the settlement
// letters and the statements. Empty when the name has no such piece.
QString clientCodeOf(const QString& fileName, const QString& fileType);

// The beginnings a name may have, character for character: from the segment code first, then the
// document kind; folder is the dated folder's name (ddmmyyyy), dateText the date as dd-mm-yyyy.
// The F&O and BSEFO contract notes and bills are this system's notes of the segment's exchange:
// the derivatives note and the SLB memo (both FOCN_ for the NSE; BSEFOCN_ and BSLBFOCN_ for the
// BSE). Empty for a segment or kind the mailing does not know.
QStringList expectedBeginnings(const QString& segment, const QString& fileType, const QString& code, const QString& folder,
                               const QString& dateText);

// True when the name has a client code, begins with an expected beginning and is a whole
// document's name: for the F&O and BSEFO contract notes and bills (this system's notes) exactly
// the beginning and ".html", for the others a name ending in ".html", ".htm", ".pdf" or ".txt".
// A file still being written (a temporary name) never passes.
bool namePasses(const QString& fileName, const QString& segment, const QString& fileType, const QDate& date);

// The folder name of a date: ddmmyyyy.
QString dateFolderName(const QDate& date);

}  // namespace mailing
