// Unicode text on the clipboard, for the text boxes' own copy and paste.
#pragma once

#include <windows.h>

#include <string>

namespace skinkit {

bool ReadClipboardText(HWND owner, std::wstring* text);
// Waits a little for another program that holds the clipboard.
bool PutClipboardText(HWND owner, const std::wstring& text);

}  // namespace skinkit
