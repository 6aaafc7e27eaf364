/*
 * Behaves in one of two ways, decided by whether the control has a parent. With none, it is the
 * main window: a captionless pop-up with a drop shadow and a taskbar button. It takes posted
 * events, carries the program's icon and paints a plain bordered background. Its top strip drags
 * it, and destroying it ends the message loop. With a parent, it draws only a small rounded accent
 * badge, and everything else goes to Control.
 */
#include "toolkit/win32/skin_window.h"

#include <windowsx.h>

#include "toolkit/win32/text.h"
#include "toolkit/win32/theme.h"

namespace skinkit {

namespace {
// The strip above the tab control that moves the window.
constexpr int kDragStripHeight = 118;
}  // namespace

COLORREF SkinWindow::theme_back() { return theme::kWindowBack; }

// A child window keeps Control's styles; only the main window becomes a visible pop-up with a
// system menu and minimize box.
DWORD SkinWindow::HostStyle() const {
  if (parent) return Control::HostStyle();
  return WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
}

DWORD SkinWindow::HostExStyle() const { return parent ? 0 : WS_EX_APPWINDOW; }

UINT SkinWindow::ClassStyle() const { return parent ? 0 : CS_DROPSHADOW; }

bool SkinWindow::Set(int number, intptr_t value) {
  if (number == SKIN_PROP_TITLE) {
    SetWindowTextW(host, Wide(reinterpret_cast<const char*>(value)).c_str());
    return true;
  }
  return Control::Set(number, value);
}

bool SkinWindow::Get(int number, intptr_t* value) {
  if (number == SKIN_PROP_TITLE) {
    // Room for the terminating null, then trimmed to the count GetWindowTextW actually copied, so
    // the handed-out title carries no trailing zero.
    std::wstring title(GetWindowTextLengthW(host) + 1, L'\0');
    title.resize(GetWindowTextW(host, &title[0], static_cast<int>(title.size())));
    *value = reinterpret_cast<intptr_t>(HandOut(title));
    return true;
  }
  return Control::Get(number, value);
}

void SkinWindow::OnCreated() {
  if (!IsMain()) return;
  // The main window's host becomes the window that posted events are sent to; WM_DESTROY undoes
  // this before the window goes.
  SetPostTarget(host);
  // The program's icon (its resource 1) on the taskbar and in Alt+Tab.
  HINSTANCE program = GetModuleHandleW(nullptr);
  const struct {
    WPARAM which;
    int width, height;
  } sizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
  for (const auto& size : sizes) {
    HANDLE icon = LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(size.width),
                             GetSystemMetrics(size.height), LR_SHARED);
    if (icon) SendMessageW(host, WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
  }
}

void SkinWindow::Paint(HDC dc, const RECT& client) {
  if (IsMain()) {
    theme::Fill(dc, client, theme::kWindowBack);
    theme::Frame(dc, client, theme::kWindowBorder);
    return;
  }
  // The frame mark: a small rounded badge with the regex dot-star.
  theme::Fill(dc, client, ParentBackground());
  RECT r = client;
  InflateRect(&r, -1, -1);
  theme::RoundBox(dc, r, 5, theme::kAccent, theme::kAccent);
  theme::Text(dc, L".*", r, theme::Font(L"Consolas", 15, true), RGB(255, 255, 255),
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT SkinWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (IsMain()) {
    switch (msg) {
      // Answering HTCAPTION for points in the top strip lets the system move the window by
      // dragging there, with no caption bar.
      case WM_NCHITTEST: {
        POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(host, &p);
        return p.y < kDragStripHeight ? HTCAPTION : HTCLIENT;
      }
      case WM_LBUTTONDOWN:
        SetFocus(host);  // a click on the bare window closes pop-up lists
        return 0;
      // Each posted message raises one queued event, so other messages can run between events.
      case kPostedEventMessage:
        RaiseOnePostedEvent();
        return 0;
      case WM_DESTROY: {
        // The window stops being the post target before the destroyed event is raised, and
        // PostQuitMessage then ends the message loop.
        ForgetPostTarget(host);
        Raise(SKIN_EVENT_DESTROYED);
        PostQuitMessage(0);
        return 0;
      }
    }
  }
  return Control::OnMessage(msg, wp, lp);
}

}  // namespace skinkit
