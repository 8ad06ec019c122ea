// Every bridge connection busy: the pool held at its least size, each connection held by a
// thread of its own until the scope ends, so that the calling thread gets none.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"

namespace vyrqrk::testing {

class BusyConnections {
 public:
  BusyConnections() {
    CVyrConnectionManager::GetInstance()->SetMaxNumberOfConnections(kLeast);
    for (int i = 0; i < kLeast; ++i) {
      m_holders.emplace_back([this] {
        CAutoConnection connection;
        const bool got = connection.GetConnection() != nullptr;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_holding += got ? 1 : 0;
        ++m_tried;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_done; });
      });
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_tried == kLeast; });
  }
  ~BusyConnections() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_changed.notify_all();
    for (std::thread& holder : m_holders) holder.join();
    CVyrConnectionManager::GetInstance()->SetMaxNumberOfConnections(
        CVyrConnectionManager::kDefaultMaxConnections);
  }
  BusyConnections(const BusyConnections&) = delete;
  BusyConnections& operator=(const BusyConnections&) = delete;

  // Whether every connection of the pool is held.
  bool AllHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_holding == kLeast;
  }

 private:
  static constexpr int kLeast = CVyrConnectionManager::kLeastMaxConnections;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_holding = 0;
  int m_tried = 0;
  bool m_done = false;
  std::vector<std::thread> m_holders;
};

}  // namespace vyrqrk::testing
