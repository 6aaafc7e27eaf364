/*
 * Maps option indexes to their config.ini keys and titles, reads and writes single keys of section
 * "RegEx", and keeps the subject text in source.dat. LoadSavedSubject fills both savedSubject and
 * a private copy of the file's bytes. NoteSubjectAsShown must run after the start-up restore and
 * before the first SaveSavedSubject, because Load leaves the keep flag false. The first save then
 * copies the file's bytes to KeptSubjectPath() or a numbered sibling before handing savedSubject
 * to WriteFileSoon. The file also holds 1-based text helpers and the built-in list font record.
 */
#include "workbench/settings.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/platform.h"
#include "workbench/file_writer.h"
#include "workbench/workbench_state.h"

namespace workbench {

const char kSettingsSection[] = "RegEx";

namespace {

struct OptionDefinition {
  const char* title;
  const char* key;
};

// The order must match OptionIndex, since LoadSettings pushes entries in this order and OptionOn
// reads optionTable by those indexes.
const OptionDefinition kOptions[kOptionCount] = {
    {"全局匹配", "Global"},         {"区分大小写", "CaseSensitive"},   {"匹配换行符", "Multiline"},
    {"匹配行首行尾", "Searchline"}, {"查看子匹配文本", "LookSubText"}, {"悬浮显示列表", "SuspendLst"},
    {"源码框自动换行", "Autoline"}, {"空匹配文本提示", "EmptyPrompt"},
};

std::string DataPath(const char* name) { return platform::ProgramFolder() + "\\Data\\" + name; }

// The loaded file's bytes while they still need keeping; keepLoadedSubject says whether they do.
std::string loadedSubject;
// Set only by NoteSubjectAsShown; cleared by LoadSavedSubject and once the bytes are kept.
bool keepLoadedSubject = false;

// Every line break as one LF: the box turns CR LF, CR and LF alike into one break.
std::string OneLineFeedPerBreak(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // "a\r\nb\rc\n" becomes "a\nb\nc\n": a CR swallows one following LF, and a lone CR or LF
    // becomes one LF.
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// True when the bytes are in a file at KeptSubjectPath() or one of its numbered siblings.
bool KeepLoadedSubject() {
  const std::string base = KeptSubjectPath();
  // Name 1 is the base and name n is base + "." + n. An existing file holding the same bytes
  // counts as kept. An existing file that differs, or cannot be read, moves on to the next name.
  // The first missing name is written, and the write's success is the result.
  for (int n = 1; n <= 100; ++n) {
    std::string path = n == 1 ? base : base + "." + std::to_string(n);
    if (platform::FileExists(path)) {
      std::string there;
      if (platform::ReadWholeFile(path, there) && there == loadedSubject) return true;
      continue;
    }
    return platform::WriteWholeFile(path, loadedSubject);
  }
  // All 100 names hold other bytes, so SaveSavedSubject keeps skipping the write.
  return false;
}

}  // namespace

std::string ConfigPath() { return DataPath("config.ini"); }
std::string SourcePath() { return DataPath("source.dat"); }
std::string CheckPicturePath() { return DataPath("Check.png"); }

const char* OptionKey(int index) {
  return index >= 0 && index < kOptionCount ? kOptions[index].key : "";
}

const char* OptionTitle(int index) {
  return index >= 0 && index < kOptionCount ? kOptions[index].title : "";
}

std::string ReadSetting(const std::string& key, const std::string& fallback) {
  return platform::GetProfileString(kSettingsSection, key, fallback, ConfigPath());
}

void WriteSetting(const std::string& key, const std::string& value) {
  platform::WriteProfileString(kSettingsSection, key, value, ConfigPath());
}

void WriteOptionKey(int index, bool checked) { WriteSetting(OptionKey(index), checked ? "1" : "0"); }

void LoadSettings() {
  optionTable.clear();
  for (int i = 0; i < kOptionCount; ++i) {
    // Only the exact text "1" counts, so "true" or " 1" reads as off.
    bool on = ReadSetting(kOptions[i].key, "0") == "1";
    optionTable.push_back(OptionEntry{kOptions[i].title, on ? 1 : 0});
    // Line wrap is only turned on here, never off.
    if (i == kOptionAutoline && on) SetProperty(controls.subjectBox, SKIN_PROP_LINE_WRAP, 1);
  }
}

std::string KeptSubjectPath() { return DataPath("source.dat.bytes-the-box-cannot-hold"); }

std::string WholeTextPath(const std::string& file) { return DataPath((file + ".whole-text-utf16.txt").c_str()); }

void KeepWholeText(const std::string& file, const std::u16string& text) {
  // UTF-16LE with a byte-order mark, low byte first, so u'A' (0x0041) gives the bytes 41 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  std::string there;
  const std::string path = WholeTextPath(file);
  // An unchanged file is not rewritten.
  if (platform::ReadWholeFile(path, there) && there == bytes) return;
  platform::WriteWholeFile(path, bytes);
}

void LoadSavedSubject() {
  std::string bytes;
  // A missing or unreadable file gives an empty subject.
  if (!platform::ReadWholeFile(SourcePath(), bytes)) bytes.clear();
  savedSubject = bytes;
  loadedSubject = std::move(bytes);
  keepLoadedSubject = false;
}

void NoteSubjectAsShown() {
  // Differences only in how line breaks are written do not count as lost bytes.
  keepLoadedSubject = OneLineFeedPerBreak(loadedSubject) != OneLineFeedPerBreak(savedSubject);
  // Swapping with a temporary frees the buffer, where clear() would keep its capacity.
  if (!keepLoadedSubject) std::string().swap(loadedSubject);
}

void SaveSavedSubject() {
  if (keepLoadedSubject) {
    // Until the file's bytes are safe, the file stays as it is.
    if (!KeepLoadedSubject()) return;
    keepLoadedSubject = false;
    std::string().swap(loadedSubject);
  }
  // Reached only once the loaded bytes are kept or never needed keeping.
  WriteFileSoon(SourcePath(), savedSubject);
}

void ReplaceSavedSubject(std::string text) { savedSubject = std::move(text); }

std::string TextStretch(const std::string& text, int start, int length) {
  int size = static_cast<int>(text.size());
  // For "abcde": start 2, length 2 gives from 1, so "bc". Start -1 gives from 4, so "e". Start 0
  // gives from -1, which is empty. substr clips a length running past the end.
  int from = start < 0 ? size + start : start - 1;
  if (from < 0 || from >= size || length <= 0) return std::string();
  return text.substr(from, length);
}

int FindText(const std::string& text, const std::string& piece, int from) {
  if (from < 1) from = 1;
  // from may be size + 1, which finds nothing; FindText("abcabc", "c", 4) searches from index 3
  // and returns 6.
  if (piece.empty() || static_cast<size_t>(from - 1) > text.size()) return -1;
  size_t at = text.find(piece, from - 1);
  return at == std::string::npos ? -1 : static_cast<int>(at) + 1;
}

std::vector<uint8_t> BuiltinListFont() {
  std::vector<uint8_t> record(kFontRecordSize, 0);
  std::u16string face = platform::AnsiToUtf16("微软雅黑");
  // Copies at most 31 units, low byte first, so the 32-unit face field always ends in a NUL unit;
  // the rest of the record stays zero.
  for (size_t i = 0; i < face.size() && i < 31; ++i) {
    record[2 * i] = static_cast<uint8_t>(face[i] & 0xFF);
    record[2 * i + 1] = static_cast<uint8_t>(face[i] >> 8);
  }
  return record;
}

}  // namespace workbench
