/*
 * Publishes one process-wide keeper through an atomic pointer, built without a lock on first use
 * and deleted by DeleteInstance.
 */
#include "qrk/runtime/CGlobalsBookKeeper.h"

#include <atomic>

namespace vyrqrk {

namespace {
std::atomic<CGlobalsBookKeeper*> g_instance{nullptr};
}

CGlobalsBookKeeper* CGlobalsBookKeeper::GetInstance() {
  CGlobalsBookKeeper* keeper = g_instance.load(std::memory_order_acquire);
  if (keeper != nullptr) return keeper;
  auto* created = new CGlobalsBookKeeper();
  // Two first users at once keep one keeper.
  if (g_instance.compare_exchange_strong(keeper, created, std::memory_order_acq_rel)) {
    return created;
  }
  delete created;
  // The failed exchange has loaded the winner's pointer into keeper.
  return keeper;
}

void CGlobalsBookKeeper::DeleteInstance() {
  // The pointer is cleared before the delete, so a repeated call deletes null, which does nothing.
  delete g_instance.exchange(nullptr, std::memory_order_acq_rel);
}

CGlobalsBookKeeper::~CGlobalsBookKeeper() = default;

}  // namespace vyrqrk
