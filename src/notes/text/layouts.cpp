#include "notes/text/layouts.h"

#include <QHash>

namespace notes {

const TextLayout* findLayout(const QString& name) {
    if (name == QLatin1String("BRUNA")) return &brunaLayout();
    if (name == QLatin1String("WriteScripWiseContractNote")) return &scripWiseLayout();
    return nullptr;
}

PrintStep layoutPrintStep(const QString& name) {
    static const QHash<QString, PrintStep> steps{
        {"WriteFile", PrintStep::Print}, {"KAPRO", PrintStep::None},      {"OSTRA", PrintStep::None},
        {"NOVIK", PrintStep::None},      {"ULMA", PrintStep::None},       {"jorvina", PrintStep::None},
        {"VESKA", PrintStep::None},      {"PRAVEL_NEW", PrintStep::None}, {"PRAVEL", PrintStep::None},
        {"Qirto", PrintStep::None},
    };
    if (const TextLayout* l = findLayout(name)) return l->printStep();
    return steps.value(name, PrintStep::PrintCont);
}

}  // namespace notes
