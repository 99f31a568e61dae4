#pragma once
// The path check of the plain-file exports, and where their default files go.

#include <QString>

class QWidget;

namespace outside {

// An empty or blank path refuses with "Not A Valid File Name"; a path that names no folder, or
// whose folder does not exist, with "Not A Valid File Path". Both under the title "Validate" with
// the warning icon, the focus back in the box. The path itself is used as typed.
void checkExportPath(const QString& path, QWidget* box = nullptr);

// A default file of the exports: in the program folder.
QString defaultFile(const QString& name);

}  // namespace outside
