/*
 * Maps layout names to shared layout objects and answers which print step follows a note. The
 * objects are function-local statics, built on first use and kept until the program ends, so
 * callers get references and pointers they must not delete. layoutPrintStep asks findLayout first
 * and turns to its own table when no object is found.
 */
#include "notes/text/layouts.h"

#include <QHash>

#include "notes/text/contfo/layouts.h"

namespace notes {

// Also entered in the table of findLayout, so both ways lead to the same object.
const TextLayout& brunaLayout() {
    static const contfo::BRUNA layout;
    return layout;
}

const TextLayout* findLayout(const QString& name) {
    static const contfo::PELLO pello;
    static const contfo::FARSO farso;
    static const contfo::KAPRO kapro;
    static const contfo::LUMBO lumbo;
    static const contfo::GRENTA grenta;
    static const contfo::HLV hlv;
    static const contfo::KEZ kez;
    static const contfo::Quintaro quintaro;
    static const contfo::TALVO talvo;
    static const contfo::VARDO vardo;
    static const contfo::YARNEL yarnel{};
    static const contfo::WriteFile writeFile{};
    static const contfo::NOVIK novik;
    static const contfo::OSTRA ostra;
    static const contfo::RUVAN ruvan;
    static const contfo::SALTIN saltin;
    static const contfo::ULMA ulma;
    static const contfo::jorvina jorvina;
    static const contfo::VESKA veska;
    static const contfo::PRAVEL_NEW pravelNew;
    static const contfo::PRAVEL pravel;
    static const contfo::Qirto qirto;
    static const contfo::MERIDO merido;
    static const contfo::WIRLO wirlo;
    static const contfo::ZEMBRA_BFO zembra;
    // The table holds the addresses of the statics above, so it has to come after them. Keys are
    // compared exactly, case included: "jorvina" is found, "JORVINA" is not.
    static const QHash<QString, const TextLayout*> built{
        {"BRUNA", &brunaLayout()}, {"WriteScripWiseContractNote", &scripWiseLayout()},
        {"PELLO", &pello}, {"FARSO", &farso}, {"KAPRO", &kapro}, {"LUMBO", &lumbo}, {"GRENTA", &grenta}, {"HLV", &hlv},
        {"KEZ", &kez}, {"Quintaro", &quintaro}, {"TALVO", &talvo}, {"VARDO", &vardo},
        {"YARNEL", &yarnel}, {"WriteFile", &writeFile},
        {"NOVIK", &novik}, {"OSTRA", &ostra}, {"RUVAN", &ruvan}, {"SALTIN", &saltin}, {"ULMA", &ulma}, {"jorvina", &jorvina}, {"VESKA", &veska},
        {"PRAVEL_NEW", &pravelNew}, {"PRAVEL", &pravel}, {"Qirto", &qirto}, {"MERIDO", &merido}, {"WIRLO", &wirlo},
        {"ZEMBRA_BFO", &zembra},
    };
    return built.value(name, nullptr);
}

PrintStep layoutPrintStep(const QString& name) {
    static const QHash<QString, PrintStep> steps{
        {"WriteFile", PrintStep::Print}, {"KAPRO", PrintStep::None},      {"OSTRA", PrintStep::None},
        {"NOVIK", PrintStep::None},      {"ULMA", PrintStep::None},       {"jorvina", PrintStep::None},
        {"VESKA", PrintStep::None},
    };
    // An object's own printStep wins over the table. A name in neither place ends as PrintCont.
    if (const TextLayout* l = findLayout(name)) return l->printStep();
    return steps.value(name, PrintStep::PrintCont);
}

}  // namespace notes
