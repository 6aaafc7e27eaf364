// Regex and SearchResult: the two objects through which programs use the engine.
//
// A Regex holds one compiled pattern, its flags and the subject of its last
// search. SearchAll collects every match as a SearchResult, each search
// resuming where the previous match ended. Texts cross this boundary in two
// forms: narrow ANSI text (code page 936, GBK), converted to UTF-16 on the way
// in and back on the way out, and UTF-16 directly for callers that already
// hold it. Every position is a UTF-16 code unit index into the converted
// subject; -1 stands for "no match", "took no part" and "no such group".
//
// Sharing: a result does not copy the subject. All results made from the same
// pattern, flags and subject share one immutable SearchSource (pattern,
// subject, flags, and a compiled pattern made on the first lookup by name), so
// a search with M matches holds one subject plus M x groups ints. A result's
// texts stay valid after its Regex searches again, is compiled again or is
// destroyed, because the source it holds never changes.
//
// Aborted searches: when the matcher gives up on a search (its native-stack
// guard trips on very deep patterns), that search counts as "no match" and
// SearchAll returns the matches collected before it; Aborted() tells whether
// the last SearchAll ended that way.
//
// Stopped searches: with a SearchControl set, another thread may stop a
// SearchAll and watch its progress. A stopped SearchAll returns the matches
// collected before the stop and Stopped() is true; one that runs to the end
// gives exactly what it gives without a control.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/search_control.h"

namespace engine {

class CompiledPattern;
class ResultBlocks;
class Replacement;
class SearchResult;
struct MatchContext;
struct ReplaceResult;

using SearchResults = std::vector<std::unique_ptr<SearchResult>>;

// The immutable inputs of a run of searches, shared by their results.
struct SearchSource {
  std::shared_ptr<const std::u16string> patternText;  // never null
  std::shared_ptr<const std::u16string> subjectText;  // never null
  uint32_t flags = 0;
  // Built on the first lookup by name; the only part that changes, and only once.
  mutable std::unique_ptr<CompiledPattern> compiled;
  mutable bool compileTried = false;

  SearchSource();
  ~SearchSource();
  int FindGroupNumber(std::u16string_view name) const;
};

class Regex {
 public:
  // A new, empty object; nullptr when memory runs out.
  static std::unique_ptr<Regex> Create();
  ~Regex();

  // 1 compiled, 0 not (empty pattern, memory exhausted, nesting too deep).
  // The NUL-terminated form stops at the first NUL; the view takes every byte.
  int Compile(const char* pattern, uint32_t flags = 0);
  int Compile(std::string_view pattern, uint32_t flags = 0);
  int CompileUtf16(std::u16string_view pattern, uint32_t flags = 0);

  // subject nullptr: search the previous subject again. A negative start
  // continues where the previous search ended.
  SearchResults SearchAll(const char* subject = nullptr, int start = 0);
  SearchResults SearchAll(std::string_view subject, int start = 0);
  SearchResults SearchAllUtf16(std::u16string_view subject, int start = 0);
  // The same, keeping the caller's text as the results' subject instead of a
  // copy of it (megabytes for a large file).
  SearchResults SearchAllUtf16(std::u16string&& subject, int start = 0);
  SearchResults SearchAllUtf16(const char16_t* subject, int start = 0) {
    return SearchAllUtf16(std::u16string_view(subject ? subject : u""), start);
  }
  // How many matches SearchAll would collect, without making results.
  size_t CountAll(std::string_view subject, int start = 0);
  size_t CountAllUtf16(std::u16string&& subject, int start = 0);

  // The first match from start in a subject the caller keeps, without a
  // copy of it or a result: true with its span. An empty match counts, even
  // at the start (SearchAll's list ends there). For callers that search many
  // short subjects, such as the lines of a file.
  bool FindUtf16(std::u16string_view subject, int start, int* matchStart, int* matchEnd);

  // The subject with every match that SearchAll(subject, start) collects
  // replaced by the prepared template's expansion (replace.h), in subject
  // order (right-to-left matches too), with where each replacement landed.
  // Stopped() and Aborted() tell afterwards as after SearchAll; a stopped run
  // replaces the matches collected before the stop.
  ReplaceResult ReplaceUtf16(std::u16string_view subject, const Replacement& replacement,
                             int start = 0);
  // The same over narrow ANSI text; *count (optional) the replacements made.
  std::string Replace(std::string_view subject, const Replacement& replacement, int start = 0,
                      size_t* count = nullptr);

  // The control that later searches poll and report to; nullptr (the
  // default): none. It must outlive every search made while it is set.
  void SetSearchControl(SearchControl* control) { control_ = control; }
  // The last SearchAll ended because the control's stop was set.
  bool Stopped() const { return halt_ == Halt::kStopped; }

  // Whether the matcher aborted a search of the last SearchAll.
  bool Aborted() const { return halt_ == Halt::kAborted; }
  uint32_t Flags() const { return flags_; }
  int NextStart() const { return nextStart_; }

 private:
  friend class Replacement;  // reads the compiled pattern's groups
  Regex();
  int CompileText(std::u16string text, uint32_t flags);
  void SetSubject(std::u16string text);
  template <typename Make>
  void LoadSubject(Make make);
  SearchResults Collect(int start);
  // The matches from start on: kept in *results, or only counted when it is null.
  size_t Run(int start, SearchResults* results);
  // One search from start; a match is filled in with source, the SearchAll's.
  void Search(SearchResult& result, int start, const SearchSource* source);
  std::shared_ptr<const SearchSource> Source();

  std::unique_ptr<CompiledPattern> compiled_;
  std::shared_ptr<const std::u16string> patternText_;
  std::shared_ptr<const std::u16string> subjectText_;
  int nextStart_ = 0;
  uint32_t flags_ = 0;
  Halt halt_ = Halt::kNone;
  SearchControl* control_ = nullptr;
  // The matcher's buffers, kept from search to search of one SearchAll.
  std::unique_ptr<MatchContext> context_;
  std::shared_ptr<const SearchSource> source_;  // made on demand, dropped on any change
};

class SearchResult {
 public:
  int GetMatchStart() const { return GetGroupStart(0); }
  int GetMatchEnd() const { return GetGroupEnd(0); }
  int GetGroupStart(int n) const;
  int GetGroupEnd(int n) const;
  int GetGroupCount() const { return groupCount_; }
  bool Matched() const { return matched_ != 0; }

  // Texts in the ANSI code page; empty for a group that took no part or does not exist.
  std::string GetMatchText() const { return GetGroupText(0); }
  std::string GetGroupText(int n) const;
  std::string GetGroupText(const char* name) const;
  // Any other number: integers as they are, floating values truncated toward zero.
  template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
  std::string GetGroupText(T group) const {
    return GetGroupText(ToGroupNumber(static_cast<long double>(group)));
  }

  std::u16string GetGroupTextUtf16(int n) const;
  // A group number by name (ASCII letters folded), -1 without a pattern, -3 when no group has it.
  int FindGroupNumber(std::u16string_view name) const;
  // The pattern, subject and flags this result shares with the others of its search.
  const SearchSource* Source() const { return source_; }

  SearchResult(const SearchResult&) = delete;
  SearchResult& operator=(const SearchResult&) = delete;
  // Results live in blocks that also keep their source alive (result_blocks.h).
  static void operator delete(void* object);

 private:
  friend class Regex;
  SearchResult() = default;
  static void* operator new(std::size_t size, ResultBlocks& blocks,
                            const std::shared_ptr<const SearchSource>& source);
  static void operator delete(void* object, ResultBlocks& blocks,
                              const std::shared_ptr<const SearchSource>& source);
  static int ToGroupNumber(long double group);
  void Clear();
  // Copies the matcher's result: [matched, groups, s0, e0, s1, e1, ...]. The
  // source must be the one the result's block keeps alive.
  void Fill(const std::vector<int>& matchResult, const SearchSource* source);
  bool Span(int n, int* start, int* end) const;

  const SearchSource* source_ = nullptr;
  // The matcher's MatchResult as it came: [matched, groups, s0, e0, s1, e1, ...],
  // held in place when short (up to three groups), so that most results cost
  // one allocation.
  static constexpr int kInlineSpans = 8;
  const int* SpanData() const { return spanCount_ <= kInlineSpans ? inline_ : spill_.data(); }
  int inline_[kInlineSpans] = {};
  std::vector<int> spill_;
  int spanCount_ = 0;
  int matched_ = 0;
  int groupCount_ = 0;
};

}  // namespace engine
