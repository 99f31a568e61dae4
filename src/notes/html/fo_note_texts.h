#pragma once
// The fixed legal wording of the derivatives contract notes, one table per exchange: the
// declarations of the closing row and the extracts on arbitration, each as the lines written.

#include <QStringList>

namespace notes {

struct FoNoteTexts {
    QString jurisdiction;   // the declarations' paragraph on the courts, ending "...Centre.<br>"
    QString agreement;      // the declarations' paragraph on arbitration, ending "... <br> "
    QStringList extracts;   // the extracts block, from its heading to its closing table
    QString clauses;        // the closing row's whole wording where a note has its own; empty: the common one
    QString terms;          // the terms cell's whole content, its closing line included, where a note has its own
};

// The parts of the arbitration extracts that differ from note to note, each as the lines written.
struct FoExtractWording {
    QStringList periodClause;  // clause (3)'s text cell, from its opening tag
    QStringList seatClauses;   // the rows after clause (5)
    QStringList reference;     // the closing reference's cell, from its opening tag
};

// The extracts block with the given wording.
QStringList foExtracts(const FoExtractWording& wording);
// The row on the seat for internet trading under the given number ("(6)").
QStringList internetSeatClause(const QString& number);

// Where the company's period for arbitration claims stands in a note's wording.
inline const QString kFoClaimPeriod = QStringLiteral("{claim-period}");
// Where the exchange's web site stands in a note's wording.
inline const QString kFoExchangeSite = QStringLiteral("{exchange-site}");

const FoNoteTexts& nseNoteTexts();
const FoNoteTexts& bseNoteTexts();
const FoNoteTexts& nseMemoNoteTexts();
const FoNoteTexts& mcxMemoNoteTexts();
// The memo window's BSE notes: one set of bye-laws, the terms of each layout.
const FoNoteTexts& bseOldNoteTexts();
const FoNoteTexts& bse2013NoteTexts();

}  // namespace notes
