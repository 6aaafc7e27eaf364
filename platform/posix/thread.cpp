// Threads with a stack of a chosen size.
#include <pthread.h>

#include "platform/platform.h"

namespace platform {

// Hands back a heap pthread_t as an opaque handle for JoinThread, or nullptr when the attributes
// or the thread cannot be made.
void* StartThread(ThreadBody body, void* argument, size_t stackBytes) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return nullptr;
  pthread_attr_setstacksize(&attributes, stackBytes);
  auto* thread = new pthread_t;
  struct Start {
    ThreadBody body;
    void* argument;
  };
  auto* start = new Start{body, argument};
  int failed = pthread_create(
      thread, &attributes,
      [](void* p) -> void* {
        // The new thread owns Start: it copies the block and frees it before the body runs, while
        // a failed create leaves it to the caller.
        Start s = *static_cast<Start*>(p);
        delete static_cast<Start*>(p);
        s.body(s.argument);
        return nullptr;
      },
      start);
  pthread_attr_destroy(&attributes);
  if (failed) {
    delete start;
    delete thread;
    return nullptr;
  }
  return thread;
}

// Frees the handle after joining, so each handle is joined once.
void JoinThread(void* thread) {
  if (!thread) return;
  auto* handle = static_cast<pthread_t*>(thread);
  pthread_join(*handle, nullptr);
  delete handle;
}

}  // namespace platform
