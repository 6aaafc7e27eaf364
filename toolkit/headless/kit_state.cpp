// The kit's record, events, focus and start-up.
#include "toolkit/headless/exports.h"
#include "toolkit/headless/kit_state.h"

namespace toolkit::headless {

// A function-local static, so there is one Kit for the process, built on first use.
// ResetHeadlessKit assigns a fresh Kit into this same object, so pointers into its maps taken
// before a reset no longer point at live state.
Kit& TheKit() {
  static Kit kit;
  return kit;
}

// Destroyed controls stay in the map, so a destroyed handle and a handle never made both give
// nullptr here.
ControlState* Living(SkinHandle control) {
  auto& controls = TheKit().controls;
  auto found = controls.find(control);
  if (found == controls.end() || found->second.destroyed) return nullptr;
  return &found->second;
}

ControlState* Living(SkinHandle control, ControlKind kind) {
  ControlState* state = Living(control);
  return state && state->kind == kind ? state : nullptr;
}

// The event is logged before the handler runs, so the log keeps raising order even when the
// handler raises more events. With no handler set, the result is 0.
intptr_t Raise(SkinHandle control, int event, intptr_t a, intptr_t b) {
  Kit& kit = TheKit();
  kit.events.push_back({control, event, a, b});
  return kit.handler ? kit.handler(control, event, a, b) : 0;
}

void MoveFocus(SkinHandle to) {
  Kit& kit = TheKit();
  // Handle 0 means no control has focus; a nonzero handle that is not living leaves the focus
  // where it was.
  if (to != 0 && !Living(to)) return;
  SkinHandle old = kit.focused;
  if (old == to) return;
  // The new owner is in place before the loser hears of it, as with WM_KILLFOCUS.
  kit.focused = to;
  if (Living(old, ControlKind::List)) Raise(old, SKIN_EVENT_FOCUS_LOST);
}

const char* HandOut(SkinHandle control, std::string text) {
  std::string& buffer = TheKit().readBuffers[control];
  buffer = std::move(text);
  return buffer.c_str();
}

// The fresh Kit comes first, then queued posted events are dropped so none reach it, then both
// sinks are connected again.
void ResetHeadlessKit() {
  TheKit() = Kit();
  DropPostedEvents();
  ConnectKeySink();
  ConnectPostedMessagePump();
}

namespace exports {

// The argument is ignored, and the result is always 1.
int SKINKIT_CALL SkinKit_Startup(void*) {
  TheKit().started = true;
  ConnectKeySink();
  ConnectPostedMessagePump();
  return 1;
}

void SKINKIT_CALL SkinKit_SetEventHandler(SkinEventProc handler) { TheKit().handler = handler; }

}  // namespace exports
}  // namespace toolkit::headless
