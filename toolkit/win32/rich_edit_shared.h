// What the rich-text box's parts share: its constants, a pause of its
// notifications and of its undo history while the program formats, and its
// text object model.
#pragma once

#include <richedit.h>
#include <richole.h>
#include <tom.h>

#include <cstring>
#include <cwchar>

#include "toolkit/win32/control.h"

namespace skinkit {

inline constexpr UINT kEndQuiet = WM_APP + 1;
// A long text goes into an empty box this many characters at a time, between
// the window's other work: Wine lays out 32 KB in about 0.1 s, 1 MB in three.
inline constexpr size_t kWriteChunk = 32768;
// A part ends at a line break when one is this near, so that End, typing at
// the end of the part's last line and the like act as on the whole text.
inline constexpr size_t kLineSearch = 4096;
inline constexpr int kDefaultPixels = 12;

inline int PixelsToTwips(int pixels) {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return MulDiv(pixels, 1440, dpi > 0 ? dpi : 96);
}

// Switches the box's notifications off for one program operation.
class NoEvents {
 public:
  explicit NoEvents(Control* box) : box_(box), mask_(box->Native(EM_SETEVENTMASK, 0, 0)) {}
  ~NoEvents() { box_->Native(EM_SETEVENTMASK, 0, mask_); }

 private:
  Control* box_;
  LRESULT mask_;
};

// ITextDocument, spelled out so that no GUID library is needed.
const IID kTextDocument = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

inline ITextDocument* TextDocument(Control* box) {
  IRichEditOle* ole = nullptr;
  if (!box->Native(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return nullptr;
  ITextDocument* doc = nullptr;
  if (FAILED(ole->QueryInterface(kTextDocument, reinterpret_cast<void**>(&doc)))) doc = nullptr;
  ole->Release();
  return doc;
}

// The box's undo history, paused while the program formats: a highlight is
// not the user's edit. Where the object model cannot pause it, nothing is done.
class UndoPause {
 public:
  explicit UndoPause(Control* box) {
    doc_ = TextDocument(box);
    if (doc_ && FAILED(doc_->Undo(tomSuspend, nullptr))) {
      doc_->Release();
      doc_ = nullptr;
    }
  }
  ~UndoPause() {
    if (!doc_) return;
    doc_->Undo(tomResume, nullptr);
    doc_->Release();
  }

 private:
  ITextDocument* doc_ = nullptr;
};

inline bool SameFormat(const CHARFORMAT2W& a, const CHARFORMAT2W& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The object model puts in only a highlight's background; every other
// attribute the format sets must already be the text's own.
inline bool OnlyBackground(const CHARFORMAT2W& f, const CHARFORMAT2W& base) {
  const DWORD known = CFM_BACKCOLOR | CFM_COLOR | CFM_FACE | CFM_SIZE;
  if (f.dwMask & ~known) return false;
  if (!(f.dwMask & CFM_BACKCOLOR) || (f.dwEffects & CFE_AUTOBACKCOLOR)) return false;
  if (f.dwMask & CFM_COLOR) {
    if ((f.dwEffects & CFE_AUTOCOLOR) != (base.dwEffects & CFE_AUTOCOLOR)) return false;
    if (!(f.dwEffects & CFE_AUTOCOLOR) && f.crTextColor != base.crTextColor) return false;
  }
  if ((f.dwMask & CFM_FACE) && wcsncmp(f.szFaceName, base.szFaceName, LF_FACESIZE) != 0) return false;
  if ((f.dwMask & CFM_SIZE) && f.yHeight != base.yHeight) return false;
  return true;
}

// One text range of the box's object model and its font, to format stretches
// without moving the selection.
class RangeFont {
 public:
  explicit RangeFont(Control* box) {
    ITextDocument* doc = TextDocument(box);
    if (!doc) return;
    if (FAILED(doc->Range(0, 0, &range_))) range_ = nullptr;
    doc->Release();
    if (range_ && FAILED(range_->GetFont(&font_))) font_ = nullptr;
  }
  ~RangeFont() {
    if (font_) font_->Release();
    if (range_) range_->Release();
  }
  bool ok() const { return font_ != nullptr; }
  bool SetBack(long start, long end, long colour) {
    return SUCCEEDED(range_->SetRange(start, end)) && SUCCEEDED(font_->SetBackColor(colour));
  }

 private:
  ITextRange* range_ = nullptr;
  ITextFont* font_ = nullptr;
};

}  // namespace skinkit
