/*
 * Chooses the layout, viewer and print script for an action by searching an ordered table of
 * company tests. planNote takes the table of the action, stops at the first row that holds, and
 * fills the plan from it and from the layout registry. Without a matching row the plan keeps its
 * defaults, which stand for the generic note.
 */
#include "notes/text/dispatch.h"

#include "notes/text/layouts.h"

namespace notes {

namespace {

// The fields are filled by position, so these helpers and the rows written out in full depend on
// the member order of DispatchRow.
DispatchRow prefix(QStringList p, const char* layout) { return {std::move(p), {}, {}, QLatin1String(layout), {}, false}; }
DispatchRow name(QStringList stems, const char* layout, bool notepad = false) {
    return {{}, {}, std::move(stems), QLatin1String(layout), {}, notepad};
}

// One match in any of the lists is enough, and an empty list matches nothing. Entries of
// upperPrefixes must be stored in capitals, as only the company's side is converted: "miv" meets
// "MIV". An empty stem would match every company.
bool holds(const DispatchRow& row, const QString& companyName, const QString& companyPrefix) {
    for (const QString& p : row.prefixes)
        if (companyPrefix == p) return true;
    for (const QString& p : row.upperPrefixes)
        if (companyPrefix.toUpper() == p) return true;
    for (const QString& stem : row.nameStems)
        if (companyName.startsWith(stem, Qt::CaseSensitive)) return true;
    return false;
}

}  // namespace

const QList<DispatchRow>& viewDispatch() {
    // Order matters: a new row takes companies away from the rows below it. The list is built
    // once, so the reference stays valid between calls.
    static const QList<DispatchRow> rows{
        prefix({"DUV"}, "WriteFile"),
        prefix({"KEZ"}, "KEZ"),
        prefix({"YRN"}, "YARNEL"),
        prefix({"BZQ"}, "BRUNA"),
        prefix({"PLQ"}, "PELLO"),
        prefix({"TVQ"}, "TALVO"),
        prefix({"HUX", "V7 "}, "VARDO"),
        prefix({"LMB"}, "LUMBO"),
        prefix({"FXQ"}, "FARSO"),
        prefix({"SVQ", "GRN"}, "GRENTA"),
        {{"HLV"}, {}, {"ZX PR", "Q.Z."}, "HLV", {}, false},
        prefix({"OXW"}, "OSTRA"),
        {{}, {"MIV", "DVR"}, {}, "WriteScripWiseContractNote", {}, false},
        name({"NOVIK"}, "NOVIK"),
        name({"ULMA CAPITAL"}, "ULMA", true),
        name({"JORVINA"}, "jorvina", true),
        name({"VESKA"}, "VESKA", true),
        name({"KAPRO"}, "KAPRO", true),
        prefix({"MRD"}, "MERIDO"),
        prefix({"W.Z"}, "WIRLO"),
        name({"QIRT"}, "Qirto"),
        {{}, {}, {"ORLE", "PRAV"}, "PRAVEL_NEW", "PRAVEL", true},
        name({"RUVA"}, "RUVAN"),
        name({"SALTI"}, "SALTIN"),
        name({"ZEMBRA"}, "ZEMBRA_BFO"),
        name({"QUINTARO"}, "Quintaro"),
    };
    return rows;
}

const QList<DispatchRow>& dosPrintDispatch() {
    static const QList<DispatchRow> rows{
        name({"JORVINA"}, "jorvina"),
        name({"NOVIK"}, "NOVIK"),
        name({"ULMA CAPITAL"}, "ULMA"),
        name({"YARNE"}, "YARNEL"),
        name({"KAPRO"}, "KAPRO"),
        {{}, {}, {"ORLE", "PRAV"}, "PRAVEL_NEW", "PRAVEL", false},
    };
    return rows;
}

NotePlan planNote(NoteAction action, const QString& companyName, const QString& companyPrefix, const QString& variant) {
    NotePlan plan;
    // Export skips the tables and so keeps an empty layout and no print step.
    if (action != NoteAction::Export) {
        const QList<DispatchRow>& table = action == NoteAction::View ? viewDispatch() : dosPrintDispatch();
        for (const DispatchRow& row : table) {
            if (!holds(row, companyName, companyPrefix)) continue;
            // The variant counts only for a row that names an older layout; anything but exactly
            // "O" gives the current one.
            plan.layout = !row.olderLayout.isEmpty() && variant == QLatin1String("O") ? row.olderLayout : row.layout;
            plan.notepad = action == NoteAction::View && row.notepad;
            // A name the registry does not know still stays in the plan, with `built` false for
            // the caller to refuse.
            plan.built = findLayout(plan.layout) != nullptr;
            plan.print = layoutPrintStep(plan.layout);
            break;
        }
    }
    // Dos Print prints what it wrote, once: only when the layout started no script of its own.
    if (action == NoteAction::DosPrint && plan.print == PrintStep::None) plan.print = PrintStep::PrintCont;
    return plan;
}

}  // namespace notes
