/*
 * Keeps the tables that lead from a handle or a window to its Control object, sends window
 * messages to those objects and queues events posted from other threads. Create registers a class
 * for each control, takes the next handle and creates the host window. HostProc binds the object
 * to its host at WM_NCCREATE and passes later messages to OnMessage. InnerProc subclasses the
 * native child made by MakeInner and offers its messages to OnInnerMessage. At WM_NCDESTROY a
 * control is unlinked, but its object is deleted only when no HostProc or InnerProc frame is left
 * on the stack, so no running handler has its object freed under it.
 */
#include "toolkit/win32/control.h"

#include <commctrl.h>

#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"
#include "toolkit/win32/text.h"
#include "toolkit/win32/theme.h"

namespace skinkit {

namespace {

HINSTANCE module = nullptr;
SkinEventProc eventHandler = nullptr;
// Slot 0 stays null so handle 0 finds nothing; a gone control's slot becomes null and is never
// reused, so later handles keep their numbers.
std::vector<Control*> controls(1, nullptr);  // by handle; 0 is none
std::unordered_map<HWND, Control*> windows;
// Objects whose windows are gone, freed when no toolkit message runs.
std::vector<Control*> graveyard;
// Counts the HostProc and InnerProc frames now running, nested sends included.
int messageDepth = 0;

struct DepthGuard {
  DepthGuard() { ++messageDepth; }
  ~DepthGuard() {
    // Only the outermost frame frees; the list is swapped out first, so controls forgotten while
    // these are deleted go into a fresh graveyard.
    if (--messageDepth == 0 && !graveyard.empty()) {
      std::vector<Control*> dead;
      dead.swap(graveyard);
      for (Control* c : dead) delete c;
    }
  }
};

// Children's parent pointers are cleared here because the object they point to is about to be
// freed.
void Forget(Control* c) {
  if (c->inner) windows.erase(c->inner);
  windows.erase(c->host);
  if (c->handle > 0 && c->handle < static_cast<SkinHandle>(controls.size())) controls[c->handle] = nullptr;
  for (Control* other : controls) {
    if (other && other->parent == c) other->parent = nullptr;
  }
  graveyard.push_back(c);
}

// Shared with the threads that post; everything else here is the window thread's.
struct PostedEvent {
  SkinHandle control;
  int event;
  intptr_t a, b;
};
std::mutex postedMutex;
HWND postTarget = nullptr;
std::deque<PostedEvent> postedEvents;

}  // namespace

void SetPostTarget(HWND mainHost) {
  std::lock_guard<std::mutex> lock(postedMutex);
  postTarget = mainHost;
}

void ForgetPostTarget(HWND mainHost) {
  std::lock_guard<std::mutex> lock(postedMutex);
  // A stale window's teardown cannot clear a newer target.
  if (postTarget != mainHost) return;
  postTarget = nullptr;
  // Queued events are dropped because their messages will not arrive at a live window.
  postedEvents.clear();
}

void PostEvent(SkinHandle c, int event, intptr_t a, intptr_t b) {
  std::lock_guard<std::mutex> lock(postedMutex);
  // Posting under the lock keeps the queue and the window's messages in one order.
  if (!postTarget) return;
  postedEvents.push_back({c, event, a, b});
  // An event whose message cannot be posted is taken back, so no entry waits without a message to
  // raise it.
  if (!PostMessageW(postTarget, kPostedEventMessage, 0, 0)) postedEvents.pop_back();
}

void RaiseOnePostedEvent() {
  PostedEvent e;
  {
    std::lock_guard<std::mutex> lock(postedMutex);
    // A message whose event ForgetPostTarget dropped finds the queue empty and raises nothing.
    if (postedEvents.empty()) return;
    e = postedEvents.front();
    postedEvents.pop_front();
  }
  // The handler runs outside the lock, so it may post again without blocking on the non-recursive
  // mutex.
  if (eventHandler) eventHandler(e.control, e.event, e.a, e.b);
}

HINSTANCE Module() { return module; }
void SetModule(HINSTANCE m) { module = m; }
void SetEventHandler(SkinEventProc handler) { eventHandler = handler; }

Control* Find(SkinHandle handle) {
  if (handle <= 0 || handle >= static_cast<SkinHandle>(controls.size())) return nullptr;
  return controls[handle];
}

Control* FromWindow(HWND hwnd) {
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second;
}

// The first live top-level window control in handle order.
HWND MainWindowHost() {
  for (Control* c : controls) {
    if (c && c->kind == Kind::Window && !c->parent && c->host) return c->host;
  }
  return nullptr;
}

bool Control::Create(const CreateArgs& args) {
  if (args.parent != 0) {
    parent = Find(args.parent);
    if (!parent) return false;
  }
  // With a parent, the page argument picks the window the new host goes in; a parent with no
  // container for that page makes creation fail.
  HWND container = parent ? parent->ContainerFor(args.page) : nullptr;
  if (parent && !container) return false;

  // The handle is the next table index and goes into the class name; handle 5 gets the class
  // "SkinKit.5." followed by className_, so every control has its own class.
  handle = static_cast<SkinHandle>(controls.size());
  wchar_t name[64];
  wsprintfW(name, L"SkinKit.%d.%s", static_cast<int>(handle), className_);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = ClassStyle();
  wc.lpfnWndProc = HostProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc)) return false;
  controls.push_back(this);

  DWORD style = HostStyle();
  // With no parent the host becomes a top-level window, so WS_CHILD is taken off.
  if (!parent) style &= ~WS_CHILD;
  // Passing this as the create parameter lets HostProc bind host before CreateWindowExW returns,
  // so OnCreated and Layout see it set.
  host = CreateWindowExW(HostExStyle(), name, L"", style, args.x, args.y, args.width, args.height, container,
                         nullptr, module, this);
  if (!host) {
    // The slot stays, emptied, so handle numbers after it do not shift.
    controls.back() = nullptr;
    return false;
  }
  OnCreated();
  Layout();
  if (parent) parent->ChildrenChanged();
  return true;
}

// The original window procedure is saved before subclassing, so Native can reach the control's own
// handling without going through InnerProc.
HWND Control::MakeInner(const wchar_t* cls, DWORD style, DWORD exStyle) {
  RECT r;
  GetClientRect(host, &r);
  inner = CreateWindowExW(exStyle, cls, L"", style | WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom, host, nullptr,
                          module, nullptr);
  if (inner) {
    windows[inner] = this;
    innerProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(inner, GWLP_WNDPROC));
    SetWindowSubclass(inner, InnerProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  return inner;
}

HWND Control::DetachInner() {
  HWND old = inner;
  if (!old) return nullptr;
  RemoveWindowSubclass(old, InnerProc, 1);
  windows.erase(old);
  inner = nullptr;
  innerProc_ = nullptr;
  return old;
}

LRESULT Control::Native(UINT msg, WPARAM wp, LPARAM lp) {
  if (!inner) return 0;
  if (!innerProc_) return SendMessageW(inner, msg, wp, lp);
  return CallWindowProcW(innerProc_, inner, msg, wp, lp);
}

bool Control::Set(int number, intptr_t value) {
  if (number != SKIN_PROP_VISIBLE) return false;
  ShowWindow(host, value ? SW_SHOWNA : SW_HIDE);
  if (parent) parent->ChildrenChanged();
  return true;
}

bool Control::Get(int number, intptr_t* value) {
  if (number == SKIN_PROP_LOST_TEXT) {
    *value = lostText_.empty() ? 0 : reinterpret_cast<intptr_t>(lostText_.c_str());
    return true;
  }
  if (number != SKIN_PROP_VISIBLE) return false;
  *value = (GetWindowLongW(host, GWL_STYLE) & WS_VISIBLE) ? 1 : 0;
  return true;
}

COLORREF Control::Background() const { return theme::kPanelBack; }

COLORREF Control::ParentBackground() const { return parent ? parent->Background() : theme::kWindowBack; }

intptr_t Control::Raise(int event, intptr_t a, intptr_t b) {
  return eventHandler ? eventHandler(handle, event, a, b) : 0;
}

// Each text read replaces both buffers, which is why a read's pointer lasts only until the next
// read.
const char* Control::HandOut(const std::wstring& text) {
  handedOut_ = Ansi(text);
  std::u16string_view wide(reinterpret_cast<const char16_t*>(text.data()), text.size());
  lostText_.clear();
  if (platform::LoneSurrogates(wide) > 0) lostText_.assign(wide);
  return handedOut_.c_str();
}

void Control::Paint(HDC dc, const RECT& client) { theme::Fill(dc, client, ParentBackground()); }

LRESULT Control::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Reporting the background as erased is right because Paint fills the whole client area.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      theme::BufferedPaint paint(host);
      Paint(paint.dc(), paint.client());
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(host, &client);
      Paint(reinterpret_cast<HDC>(wp), client);
      return 0;
    }
    case WM_SIZE:
      Layout();
      return 0;
  }
  return DefWindowProcW(host, msg, wp, lp);
}

bool Control::OnInnerMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DepthGuard guard;
  // Messages that come before WM_NCCREATE find no map entry and go to DefWindowProcW below.
  if (msg == WM_NCCREATE) {
    auto* c = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    if (c) {
      c->host = hwnd;
      windows[hwnd] = c;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  // Owner-drawn menu items are measured and drawn for any host, before the control is looked up.
  if (msg == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlType == ODT_MENU) {
    return MenuMeasure(reinterpret_cast<MEASUREITEMSTRUCT*>(lp)) ? TRUE : FALSE;
  }
  if (msg == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType == ODT_MENU) {
    return MenuDraw(reinterpret_cast<DRAWITEMSTRUCT*>(lp)) ? TRUE : FALSE;
  }
  Control* c = FromWindow(hwnd);
  if (!c || c->host != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // Default processing runs first; Forget then unlinks the control and leaves the object in the
    // graveyard.
    LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
    Forget(c);
    return r;
  }
  return c->OnMessage(msg, wp, lp);
}

LRESULT CALLBACK InnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  DepthGuard guard;
  auto* c = reinterpret_cast<Control*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, InnerProc, 1);
    windows.erase(hwnd);
    // With inner cleared, Native returns 0 instead of calling into a destroyed window.
    if (c->inner == hwnd) c->inner = nullptr;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  if (c->OnInnerMessage(msg, wp, lp, &result)) return result;
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace skinkit
