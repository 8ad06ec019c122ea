// How much storage a read of a length taken from a stream may commit before the bytes have
// arrived: what the stream says is there, at least one step, at most what is still missing, and
// otherwise as much again as already arrived (so large values cost few reallocations).
#pragma once

namespace Vyr {

class CVyrInputStream;

constexpr int kReadAllowanceStep = 64 * 1024;

int ReadAllowance(CVyrInputStream* pStream, int iMissing, int iArrived);

}  // namespace Vyr
