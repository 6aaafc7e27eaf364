// Definitions of the global state and the property shorthands.
#include "workbench/workbench_state.h"

#include "workbench/engine_api.h"

namespace workbench {

// Every shorthand below dereferences this, so it must be set before any property call.
const SkinKitApi* skin = nullptr;
Controls controls;

std::vector<MenuItemEntry> menuItemTable;
StyleRecord styleRecord;
std::string savedSubject;
std::string checkPicture;
std::vector<OptionEntry> optionTable;
std::vector<std::string> syntaxListEntries;
std::vector<CommonListEntry> commonListEntries;
std::vector<std::unique_ptr<engine::SearchResult>> searchResults;
std::vector<int> matchCaretStarts;
std::vector<int> matchSelectionLengths;
ListMode listMode = kListNone;
BoxPositions subjectPositions;
ReplacePreview replacePreview;

int OptionOn(int index) {
  // Gives 0 for an out-of-range index or before LoadSettings has built the table.
  if (index < 0 || index >= static_cast<int>(optionTable.size())) return 0;
  return optionTable[index].checked;
}

intptr_t GetProperty(SkinHandle control, int number) {
  return skin->Control_SendMessage(control, SKIN_MSG_GET, number, 0);
}

void SetProperty(SkinHandle control, int number, intptr_t value) {
  skin->Control_SendMessage(control, SKIN_MSG_SET, number, value);
}

std::string GetTextProperty(SkinHandle control, int number) {
  // The GET reply is a text pointer carried in the integer result, copied at once; a null reply
  // gives an empty string.
  const char* text = reinterpret_cast<const char*>(GetProperty(control, number));
  return text ? std::string(text) : std::string();
}

void SetTextProperty(SkinHandle control, int number, const std::string& text) {
  // The pointer into `text` is only good while `text` lives, which here is the length of the send.
  SetProperty(control, number, reinterpret_cast<intptr_t>(text.c_str()));
}

}  // namespace workbench
