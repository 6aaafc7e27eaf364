// Threads with a stack of a chosen size.
#include <process.h>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace platform {

namespace {

struct Start {
  ThreadBody body;
  void* argument;
};

unsigned __stdcall Run(void* p) {
  Start s = *static_cast<Start*>(p);
  delete static_cast<Start*>(p);
  s.body(s.argument);
  return 0;
}

}  // namespace

void* StartThread(ThreadBody body, void* argument, size_t stackBytes) {
  auto* start = new Start{body, argument};
  // The size is a reservation: the pages are committed only as the stack grows.
  uintptr_t thread = _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), Run, start,
                                    STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == 0) {
    delete start;
    return nullptr;
  }
  return reinterpret_cast<void*>(thread);
}

void JoinThread(void* thread) {
  if (!thread) return;
  WaitForSingleObject(static_cast<HANDLE>(thread), INFINITE);
  CloseHandle(static_cast<HANDLE>(thread));
}

}  // namespace platform
