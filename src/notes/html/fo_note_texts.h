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

const FoNoteTexts& nseNoteTexts();
const FoNoteTexts& bseNoteTexts();
const FoNoteTexts& nseMemoNoteTexts();
const FoNoteTexts& mcxMemoNoteTexts();

}  // namespace notes
