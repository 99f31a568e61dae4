#pragma once
// The program's version as the captions and the about box show it.

#include <QString>

namespace app {
inline const QString kVersion = QStringLiteral("2.6.122");
inline const QString kProgramTitle = QStringLiteral("Velmora");
}  // namespace app
