/*
 * Reads and writes Unicode text on the Windows clipboard for the text boxes' own copy and paste,
 * each call opening and closing the clipboard itself.
 */
#include "toolkit/win32/clipboard.h"

#include <algorithm>

namespace skinkit {

bool ReadClipboardText(HWND owner, std::wstring* text) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return false;
  bool got = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The block's size bounds the search for the NUL, so a block with no terminator ends the
      // text at the block's end.
      size_t most = GlobalSize(data) / sizeof(wchar_t);
      *text = std::wstring(chars, std::find(chars, chars + most, L'\0'));
      GlobalUnlock(data);
      got = true;
    }
  }
  CloseClipboard();
  return got;
}

bool PutClipboardText(HWND owner, const std::wstring& text) {
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!data) return false;
  auto* chars = static_cast<wchar_t*>(GlobalLock(data));
  std::copy(text.begin(), text.end(), chars);
  chars[text.size()] = L'\0';
  GlobalUnlock(data);
  // Another program may hold the clipboard for a moment.
  bool opened = false;
  // Up to ten tries, 10 ms apart, so at most about 100 ms of waiting.
  for (int attempt = 0; attempt < 10 && !(opened = OpenClipboard(owner)); ++attempt) Sleep(10);
  if (!opened) {
    GlobalFree(data);
    return false;
  }
  EmptyClipboard();
  bool put = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
  CloseClipboard();
  // Once SetClipboardData succeeds the system owns the block; only a refused block is freed here.
  if (!put) GlobalFree(data);
  return put;
}

}  // namespace skinkit
