#pragma once
// The first line of the refusal a run throws; empty when it runs through.

#include <QString>
#include <functional>

#include "common/refusal.h"

inline QString refusalOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const common::Refusal& r) {
        return r.text().section('\n', 0, 0);
    }
    return {};
}
