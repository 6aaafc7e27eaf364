// A KitTest with one rich-text box (300 x 80 at 10, 10) and the native box
// inside it, and the formats and reads its highlight tests share.
#pragma once

#include <richedit.h>

#include "kit.h"

class RichBoxTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    rich = api.CreateControl_SkinRichEdit(window, -1, 10, 10, 300, 80);
    ASSERT_NE(rich, 0);
    box = Inner(rich, L"rich");
    ASSERT_NE(box, nullptr);
  }

  // A highlight's format: the background, and whatever else `mask` names.
  static CHARFORMAT2W BackgroundFormat(COLORREF back, DWORD mask = CFM_BACKCOLOR) {
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = mask;
    cf.crBackColor = back;
    return cf;
  }

  // The background at a position, -1 for none; the box's selection is put back.
  LONG BackAt(int pos) {
    CHARRANGE kept;
    SendMessageW(box, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    CHARRANGE r = {pos, pos + 1};
    SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    SendMessageW(box, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    return (cf.dwEffects & CFE_AUTOBACKCOLOR) ? -1 : static_cast<LONG>(cf.crBackColor);
  }

  // The box the user sees: after a swap the old one lingers hidden until the loop runs.
  HWND Box() {
    for (HWND child = GetWindow(Host(rich), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (IsWindowVisible(child)) return child;
    }
    return nullptr;
  }
  static void SetKeyDown(int vk, bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[vk] = down ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // A key as the keyboard sends it, under the given Ctrl state.
  void Press(int vk, bool ctrl = false, wchar_t character = 0) {
    HWND target = Box();
    SetFocus(target);
    SetKeyDown(VK_CONTROL, ctrl);
    SendMessageW(target, WM_KEYDOWN, vk, 1);
    if (character) SendMessageW(target, WM_CHAR, character, 1);
    SendMessageW(target, WM_KEYUP, vk, 1 | 0xC0000000);
    SetKeyDown(VK_CONTROL, false);
  }
  static void PumpFor(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while (GetTickCount() < end) {
      Pump();
      Sleep(5);
    }
  }
  int ChangeEvents() {
    int n = 0;
    for (const auto& e : EventsOf(rich)) n += e.event == SKIN_EVENT_CHANGED ? 1 : 0;
    return n;
  }
  static std::wstring ClipboardUnicode() {
    std::wstring copied;
    if (!OpenClipboard(nullptr)) return copied;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return copied;
  }

  SkinHandle rich = 0;
  HWND box = nullptr;
};
