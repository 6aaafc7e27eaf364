// Pending messages and the message loop. There is no window queue here: the
// hook stands for whatever events a test wants handled at that moment.
#include "platform/posix/posix_state.h"

namespace platform {

void ProcessPendingMessages() {
  std::function<void()> pump = posix::State().postedMessagePump;
  if (pump) pump();
  // A copy, so that the hook may replace itself.
  std::function<void()> hook = posix::State().pendingMessagesHook;
  if (hook) hook();
}

int RunMessageLoop() { return 0; }

namespace posix {
void SetPendingMessagesHook(std::function<void()> hook) { State().pendingMessagesHook = std::move(hook); }
void SetPostedMessagePump(std::function<void()> pump) { State().postedMessagePump = std::move(pump); }
}  // namespace posix

}  // namespace platform
