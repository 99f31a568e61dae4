#pragma once
// Which note an action of the contract-note window produces, by the broker's company: View's
// table and Dos Print's, as data. The first row whose test holds wins; a company no row names gets
// the generic note (View: in the window's viewer; Dos Print and Export: as paginated text).

#include <QList>
#include <QString>
#include <QStringList>

#include "notes/text/contract_note_run.h"

namespace notes {

struct DispatchRow {
    QStringList prefixes;       // CompanyPrefix compared whole and case-sensitively
    QStringList upperPrefixes;  // CompanyPrefix in capitals compared
    QStringList nameStems;      // CompanyName begins with the stem (a pattern "stem*")
    QString layout;
    QString olderLayout;        // run instead when the layout variant (Combo7) shows "O"
    bool notepad = false;       // View opens report.txt in the text viewer afterwards
};

const QList<DispatchRow>& viewDispatch();
const QList<DispatchRow>& dosPrintDispatch();

enum class NoteAction { View, DosPrint, Export };

struct NotePlan {
    QString layout;        // empty: the generic note
    bool notepad = false;  // View: report.txt opened afterwards
    // The print script the whole action starts once: the layout's own step, or Dos Print's
    // "printcont" when the layout started none.
    PrintStep print = PrintStep::None;
    bool built = true;     // false: the layout is not built yet, and the action is refused
};

NotePlan planNote(NoteAction action, const QString& companyName, const QString& companyPrefix, const QString& variant);

}  // namespace notes
