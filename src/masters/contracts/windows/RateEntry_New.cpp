/*
 * Opens the rateentry window in its Exchanges::Every mode, modeless and under its own object name.
 */
#include "masters/contracts/windows/RateEntry_New.h"

#include "common/window/open.h"

RateEntry_New::RateEntry_New(QWidget* parent) : rateentry(parent, Exchanges::Every) {
    setObjectName(QStringLiteral("RateEntry_New"));
}

RateEntry_New* RateEntry_New::open(QWidget* parent) { return kit::open<RateEntry_New>(parent, kit::modeless); }
