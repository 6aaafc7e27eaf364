// The text of the edit box and the rich-text box: characters, selection and
// stretch formats.
//
// A rich-text box keeps one '\r' per line break, so box positions are plain
// indexes into its characters; CR LF appears only when the text is handed out.
#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "toolkit/headless/kit_state.h"

namespace toolkit::headless {
namespace {

// CR LF, a lone CR and a lone LF each become one CR. For example, a, CR, LF, b, LF, c (6 units)
// becomes a, CR, b, CR, c (5 units).
std::u16string OneCharPerBreak(const std::u16string& wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char16_t c = wide[i];
    if (c == u'\r' || c == u'\n') {
      out.push_back(u'\r');
      if (c == u'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

int Size(const ControlState& box) { return static_cast<int>(box.chars.size()); }

// Searches from the newest record backwards. The returned index into rich.formats is what the
// formatOfPosition entries hold.
int FormatIndex(ControlState& rich, const std::string& record) {
  // A run applies few distinct records many times over; keep each once.
  for (size_t i = rich.formats.size(); i-- > 0;) {
    if (rich.formats[i] == record) return static_cast<int>(i);
  }
  rich.formats.push_back(record);
  return static_cast<int>(rich.formats.size() - 1);
}

}  // namespace

std::u16string BoxCharsFromAnsi(const ControlState& box, const std::string& ansi) {
  std::u16string wide = platform::AnsiToUtf16(ansi);
  // An edit box keeps its line breaks as given.
  return box.kind == ControlKind::RichEdit ? OneCharPerBreak(wide) : wide;
}

std::u16string TypedCharsFromAnsi(const ControlState& box, const std::string& ansi) {
  return TypedChars(box, platform::AnsiToUtf16(ansi));
}

// A rich box gets its breaks reduced to one CR each. An edit box is cut at its first CR or LF, so
// ab, CR, LF, cd becomes ab. Other kinds pass through unchanged.
std::u16string TypedChars(const ControlState& box, std::u16string wide) {
  if (box.kind == ControlKind::RichEdit) wide = OneCharPerBreak(wide);
  if (box.kind == ControlKind::Edit) {
    size_t cut = wide.find_first_of(u"\r\n");
    if (cut != std::u16string::npos) wide.resize(cut);
  }
  return wide;
}

std::u16string BoxWideTextOf(const ControlState& box, int start, int length) {
  int size = Size(box);
  // The start is clamped into 0 to size, a negative length reads to the end, and the end never
  // passes size. For example, with size 4, start 2 and length 10 give characters 2 and 3.
  start = std::clamp(start, 0, size);
  int end = length < 0 ? size : std::min(size, start + length);
  std::u16string part = box.chars.substr(start, end - start);
  if (box.kind == ControlKind::RichEdit) {
    std::u16string withPairs;
    withPairs.reserve(part.size());
    for (char16_t c : part) {
      withPairs.push_back(c);
      // Each stored CR gains an LF, so the handed-out text is one unit longer per line break than
      // the stretch of box positions.
      if (c == u'\r') withPairs.push_back(u'\n');
    }
    part.swap(withPairs);
  }
  return part;
}

std::string BoxTextOf(const ControlState& box, int start, int length) {
  return platform::Utf16ToAnsi(BoxWideTextOf(box, start, length));
}

// Looks the control up by handle, so a dead one is skipped. CHANGED is raised even when the new
// text equals the old, and only after the state is complete, since the handler may change it.
void SetWholeText(SkinHandle c, const std::string& ansi) {
  ControlState* box = Living(c);
  if (!box) return;
  box->chars = BoxCharsFromAnsi(*box, ansi);
  box->selectionStart = 0;
  box->selectionLength = 0;
  box->formats.clear();
  box->highlights.clear();
  if (box->kind == ControlKind::RichEdit) box->formatOfPosition.assign(box->chars.size(), -1);
  Raise(c, SKIN_EVENT_CHANGED);
}

void ReplaceWholeTextAsEdit(SkinHandle c, const std::string& ansi) {
  ControlState* box = Living(c);
  if (!box) return;
  // A copy, because ReplaceSelection changes chars. It is pushed for Undo only when the text
  // changed, so writing identical text leaves no undo entry and raises no event.
  std::u16string before = box->chars;
  SetSelection(*box, 0, Size(*box));
  if (!ReplaceSelection(*box, BoxCharsFromAnsi(*box, ansi))) return;
  box->undoTexts.push_back(std::move(before));
  Raise(c, SKIN_EVENT_CHANGED);
}

// Relies on selectionStart and selectionLength lying within chars, as SetSelection keeps them. For
// example, hello with start 1 and length 3 replaced by XY gives hXYo, with the caret at 3.
bool ReplaceSelection(ControlState& box, const std::u16string& insert) {
  int start = box.selectionStart;
  int length = box.selectionLength;
  if (length == 0 && insert.empty()) return false;
  std::u16string before = box.chars;
  box.chars.replace(start, length, insert);
  if (box.kind == ControlKind::RichEdit) {
    auto& formats = box.formatOfPosition;
    formats.erase(formats.begin() + start, formats.begin() + start + length);
    // Typed text continues the stretch it was typed after.
    int inherited = start > 0 ? formats[start - 1] : (formats.empty() ? -1 : formats[0]);
    formats.insert(formats.begin() + start, insert.size(), inherited);
  }
  box.selectionStart = start + static_cast<int>(insert.size());
  box.selectionLength = 0;
  // Compared with the old text, so replacing a selection with identical characters returns false.
  return box.chars != before;
}

// The two ends may come in either order. For example, with size 5, (7, 2) is clamped to (5, 2) and
// gives start 2 and length 3.
void SetSelection(ControlState& box, int anchor, int active) {
  int size = Size(box);
  anchor = std::clamp(anchor, 0, size);
  active = std::clamp(active, 0, size);
  box.selectionStart = std::min(anchor, active);
  box.selectionLength = std::max(anchor, active) - box.selectionStart;
}

void ApplySelectionFormat(ControlState& rich, const void* charFormat2W) {
  // Nothing happens without a record or with an empty selection.
  if (!charFormat2W || rich.selectionLength == 0) return;
  std::string record(static_cast<const char*>(charFormat2W), kCharFormat2WSize);
  int index = FormatIndex(rich, record);
  auto first = rich.formatOfPosition.begin() + rich.selectionStart;
  std::fill(first, first + rich.selectionLength, index);
}

void ApplyHighlights(ControlState& rich, const int* starts, const int* lengths, int count, const void* oddFormat,
                     const void* evenFormat) {
  // Every call starts over, clearing the format table, every position's format and the stretch
  // list, even when the new list turns out empty or null.
  rich.formats.clear();
  std::fill(rich.formatOfPosition.begin(), rich.formatOfPosition.end(), -1);
  rich.highlights.clear();
  if (count <= 0 || !starts || !lengths) return;
  int size = Size(rich);
  int formatIndex[2] = {-1, -1};
  const void* records[2] = {oddFormat, evenFormat};
  for (int i = 0; i < count; ++i) {
    // Stretches alternate: indexes 0, 2, 4 and so on, which are the odd ones counting from one,
    // use oddFormat, and the rest use evenFormat.
    bool odd = i % 2 == 0;
    // Stored with the caller's numbers, before clamping.
    rich.highlights.push_back({starts[i], lengths[i], odd});
    const void* record = records[odd ? 0 : 1];
    int start = std::clamp(starts[i], 0, size);
    // A negative length counts as 0. For example, with size 10, start 8 and length 5 cover
    // positions 8 to 10.
    int end = std::clamp(starts[i] + std::max(0, lengths[i]), start, size);
    if (!record || end == start) continue;
    int& index = formatIndex[odd ? 0 : 1];
    // Each of the two records is added to formats at most once per call, on the first stretch that
    // needs it.
    if (index < 0) index = FormatIndex(rich, std::string(static_cast<const char*>(record), kCharFormat2WSize));
    std::fill(rich.formatOfPosition.begin() + start, rich.formatOfPosition.begin() + end, index);
  }
}

}  // namespace toolkit::headless
