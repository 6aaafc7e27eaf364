// Numbered properties: Control_SendMessage's SET and GET.
//
// Each number works on the kinds of control that own it; on any other kind,
// and for unknown numbers, the value is only kept and given back, so a
// property sent to the wrong control changes nothing visible.
#include <cstring>

#include "platform/codepage.h"
#include "toolkit/headless/exports.h"
#include "toolkit/headless/kit_state.h"

namespace toolkit::headless {
namespace {

std::string TextOf(intptr_t value) {
  // A null pointer reads as the empty string; otherwise the value must point at a NUL-terminated
  // string, which is copied.
  const char* text = reinterpret_cast<const char*>(value);
  return text ? text : "";
}

// Clamps a current item or row: anything outside the rows means none.
int CurrentWithin(intptr_t value, size_t count) {
  // For example, with a count of 3, values 0 to 2 are kept and 3 or -5 give -1; with a count of 0,
  // every value gives -1.
  return value >= 0 && static_cast<size_t>(value) < count ? static_cast<int>(value) : -1;
}

bool OwnsCurrent(ControlKind kind) {
  return kind == ControlKind::List || kind == ControlKind::Report || kind == ControlKind::Tabs;
}

size_t CurrentCount(const ControlState& state) {
  switch (state.kind) {
    case ControlKind::List: return state.rows.size();
    case ControlKind::Report: return state.reportRows.size();
    case ControlKind::Tabs: return state.pages.size();
    default: return 0;
  }
}

// A case that returns has handled the number for its owning kind. A break falls through to the
// end, where the raw value is stored in otherProperties, and Get then gives that value back
// unchanged.
void Set(SkinHandle c, ControlState& state, int number, intptr_t value) {
  switch (number) {
    case SKIN_PROP_VISIBLE: state.visible = value != 0; return;
    case SKIN_PROP_TEXT_COLOUR: state.textColour = static_cast<uint32_t>(value); return;
    case SKIN_PROP_FACE: state.face = TextOf(value); return;
    case SKIN_PROP_TITLE: state.title = TextOf(value); return;
    case SKIN_PROP_CURRENT:
      if (OwnsCurrent(state.kind)) {
        state.current = CurrentWithin(value, CurrentCount(state));
        return;
      }
      break;
    case SKIN_PROP_DEFAULT_FORMAT:
      if (state.kind == ControlKind::RichEdit) {
        // Copies kCharFormat2WSize bytes, so a non-null value must point at that many. A null
        // value keeps the format already held.
        if (value) state.defaultFormat.assign(reinterpret_cast<const char*>(value), kCharFormat2WSize);
        return;
      }
      break;
    case SKIN_PROP_LINE_WRAP:
      if (state.kind == ControlKind::RichEdit) {
        state.lineWrap = value != 0;
        return;
      }
      break;
    case SKIN_PROP_RICH_TEXT:
      if (state.kind == ControlKind::RichEdit) {
        // A program write of rich text drops the undo history; SetWholeText then resets the
        // formats and raises CHANGED.
        state.undoTexts.clear();
        SetWholeText(c, TextOf(value));
        return;
      }
      break;
    case SKIN_PROP_EDIT_TEXT:
      if (state.kind == ControlKind::Edit) {
        SetWholeText(c, TextOf(value));
        return;
      }
      break;
    case SKIN_PROP_READ_ONLY:
      if (state.kind == ControlKind::RichEdit) {
        state.readOnly = value != 0;
        return;
      }
      break;
    case SKIN_PROP_TYPED_TEXT:
      if (state.kind == ControlKind::RichEdit) {
        // Unlike RICH_TEXT, this keeps the old text for Undo and raises CHANGED only when the text
        // differs.
        ReplaceWholeTextAsEdit(c, TextOf(value));
        return;
      }
      break;
  }
  state.otherProperties[number] = value;
}

// A box's whole text, handed out as bytes; kept as UTF-16 too when they lose units.
intptr_t WholeText(SkinHandle c, const ControlState& state) {
  // A length of -1 reads to the end, and in a rich box each CR comes out as CR LF. The lost text
  // is cleared on every read, so LOST_TEXT reflects only the latest read.
  std::u16string wide = BoxWideTextOf(state, 0, -1);
  std::u16string& lost = TheKit().lostTexts[c];
  lost.clear();
  if (platform::LoneSurrogates(wide) > 0) lost = wide;
  return reinterpret_cast<intptr_t>(HandOut(c, platform::Utf16ToAnsi(wide)));
}

intptr_t Get(SkinHandle c, const ControlState& state, int number) {
  // Every text read shares the control's one read buffer, so reading FACE invalidates the pointer
  // an earlier TITLE read handed out.
  auto text = [c](std::string value) { return reinterpret_cast<intptr_t>(HandOut(c, std::move(value))); };
  switch (number) {
    case SKIN_PROP_VISIBLE: return state.visible ? 1 : 0;
    case SKIN_PROP_TEXT_COLOUR: return static_cast<intptr_t>(state.textColour);
    case SKIN_PROP_FACE: return text(state.face);
    case SKIN_PROP_TITLE: return text(state.title);
    case SKIN_PROP_CURRENT:
      if (OwnsCurrent(state.kind)) return state.current;
      break;
    case SKIN_PROP_DEFAULT_FORMAT:
      if (state.kind == ControlKind::RichEdit) {
        // Points into the stored record; 0 until a format has been set.
        return state.defaultFormat.empty() ? 0 : reinterpret_cast<intptr_t>(state.defaultFormat.data());
      }
      break;
    case SKIN_PROP_LINE_WRAP:
      if (state.kind == ControlKind::RichEdit) return state.lineWrap ? 1 : 0;
      break;
    case SKIN_PROP_READ_ONLY:
      if (state.kind == ControlKind::RichEdit) return state.readOnly ? 1 : 0;
      break;
    case SKIN_PROP_RICH_TEXT:
      if (state.kind == ControlKind::RichEdit) return WholeText(c, state);
      break;
    case SKIN_PROP_EDIT_TEXT:
      if (state.kind == ControlKind::Edit) return WholeText(c, state);
      break;
    case SKIN_PROP_LOST_TEXT:
      if (state.kind == ControlKind::RichEdit || state.kind == ControlKind::Edit) {
        // operator[] makes an empty entry for a box never read, so that case gives 0.
        const std::u16string& lost = TheKit().lostTexts[c];
        return lost.empty() ? 0 : reinterpret_cast<intptr_t>(lost.c_str());
      }
      break;
  }
  auto found = state.otherProperties.find(number);
  // Numbers never set give 0.
  return found == state.otherProperties.end() ? 0 : found->second;
}

}  // namespace

namespace exports {

intptr_t SKINKIT_CALL Control_SendMessage(SkinHandle c, int message, int number, intptr_t value) {
  // Dead handles, and messages other than SET and GET, give 0; SET also returns 0 every time.
  ControlState* state = Living(c);
  if (!state) return 0;
  if (message == SKIN_MSG_SET) {
    Set(c, *state, number, value);
    return 0;
  }
  if (message == SKIN_MSG_GET) return Get(c, *state, number);
  return 0;
}

}  // namespace exports
}  // namespace toolkit::headless
