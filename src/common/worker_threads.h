#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace common {

// Ends a job's worker threads: sets `stop` under the mutex they wait with,
// wakes them and waits for every one to end; `threads` is then empty.
template <class Flag>
void endWorkers(std::mutex& mutex, Flag& stop, std::condition_variable& wake, std::vector<std::thread>& threads) {
  {
    const std::lock_guard lock(mutex);
    stop = true;
  }
  wake.notify_all();
  for (std::thread& t : threads)
    t.join();
  threads.clear();
}

} // namespace common
