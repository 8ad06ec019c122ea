/*
 * Counts default constructions process-wide in an atomic; destroying an object leaves the count
 * unchanged.
 */
#include "standins/xmogrt.h"

#include <atomic>

namespace {
std::atomic<int> constructedCount{0};
}  // namespace

xmog_null::xmog_null() { ++constructedCount; }
xmog_null::~xmog_null() = default;
int xmog_null::ConstructedCount() { return constructedCount; }
