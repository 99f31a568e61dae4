#pragma once
// The site's print scripts beside the program ("print" and "printcont": .sh on Unix, .bat on
// Windows), which send report.txt to the printer, and the printers installed on the workstation.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace print {

struct PrintError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The script of that base name in the program folder (letter case ignored); empty when missing.
QString siteScript(const QString& baseName);
// Starts the script with the arguments as a list (no shell parses them) in the program folder and
// does not wait for it. Throws PrintError when the script is missing or cannot be started.
void runSiteScript(const QString& baseName, const QStringList& args);

// Device names of the installed printers, in the system's order.
QStringList installedPrinters();

}  // namespace print
