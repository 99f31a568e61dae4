#pragma once
// A scope in which the report statements are built for what their caller names alone.

#include <QString>
#include <array>

namespace common {

// While it lives, neither the print flags nor the clients picked in another window narrow the
// report statements. The session's values come back after.
class UnnarrowedReports {
public:
    UnnarrowedReports();
    ~UnnarrowedReports();
    UnnarrowedReports(const UnnarrowedReports&) = delete;
    UnnarrowedReports& operator=(const UnnarrowedReports&) = delete;

private:
    bool printTags_;
    std::array<QString, 16> picked_;
};

}  // namespace common
