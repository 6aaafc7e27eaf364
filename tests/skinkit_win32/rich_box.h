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

  SkinHandle rich = 0;
  HWND box = nullptr;
};
