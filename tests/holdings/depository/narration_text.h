#pragma once
// A narration with texts at 1-based positions, blanks between them.

#include <QString>
#include <initializer_list>
#include <utility>

namespace depositorytest {

inline QString place(std::initializer_list<std::pair<int, const char*>> parts) {
    QString s;
    for (const auto& [pos, text] : parts) {
        if (s.size() < pos - 1) s += QString(pos - 1 - s.size(), QLatin1Char(' '));
        s = s.left(pos - 1) + QLatin1String(text);
    }
    return s;
}

}  // namespace depositorytest
