#pragma once
// The fixed legal wording of the derivatives contract notes, one table per exchange: the
// declarations of the closing row and the extracts on arbitration, each as the lines written.

#include <QStringList>

namespace notes {

struct FoNoteTexts {
    QString jurisdiction;   // the declarations' paragraph on the courts, ending "...Centre.<br>"
    QString agreement;      // the declarations' paragraph on arbitration, ending "... <br> "
    QStringList extracts;   // the extracts block, from its heading to its closing table
};

const FoNoteTexts& nseNoteTexts();
const FoNoteTexts& bseNoteTexts();

}  // namespace notes
