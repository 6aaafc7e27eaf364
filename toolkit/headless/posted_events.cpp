// Events posted from any thread, waiting for the window thread as posted
// window messages do.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/posix/posix_platform.h"
#include "toolkit/headless/exports.h"
#include "toolkit/headless/kit_state.h"

namespace toolkit::headless {
namespace {

// Apart from Kit: a test's reset assigns a fresh Kit, and a worker thread may
// still be posting.
struct PostedQueue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<EventRecord> events;
};

PostedQueue& Queue() {
  static PostedQueue queue;
  return queue;
}

bool TakeOne(EventRecord& event) {
  PostedQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  if (queue.events.empty()) return false;
  event = queue.events.front();
  queue.events.pop_front();
  return true;
}

}  // namespace

int DeliverPostedEvents() {
  int delivered = 0;
  EventRecord event;
  while (TakeOne(event)) {
    // The window that would receive them is gone: the messages die with it.
    if (TheKit().closed) continue;
    Raise(event.control, event.event, event.a, event.b);
    ++delivered;
  }
  return delivered;
}

bool WaitForPostedEvent(int timeoutMs) {
  PostedQueue& queue = Queue();
  std::unique_lock<std::mutex> lock(queue.mutex);
  return queue.posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue.events.empty(); });
}

int PostedEventsWaiting() {
  PostedQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  return static_cast<int>(queue.events.size());
}

void DropPostedEvents() {
  PostedQueue& queue = Queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.events.clear();
}

void ConnectPostedMessagePump() {
  platform::posix::SetPostedMessagePump([] { DeliverPostedEvents(); });
}

namespace exports {

void SKINKIT_CALL SkinKit_PostEvent(SkinHandle c, int event, intptr_t a, intptr_t b) {
  PostedQueue& queue = Queue();
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.events.push_back({c, event, a, b});
  }
  queue.posted.notify_all();
}

}  // namespace exports
}  // namespace toolkit::headless
