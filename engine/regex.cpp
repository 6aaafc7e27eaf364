// Regex and SearchResult. The one conversion point between narrow ANSI text
// and the engine's UTF-16; everything inside works on code units.
#include "engine/regex.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <new>

#include "engine/compiled_pattern.h"
#include "engine/element.h"
#include "engine/match_context.h"
#include "engine/result_blocks.h"
#include "platform/codepage.h"

namespace engine {
namespace {

// Folds only ASCII a to z onto A to Z; every other code unit, accented letters included, is left
// as it is and must match exactly.
char16_t FoldAscii(char16_t u) { return u >= 'a' && u <= 'z' ? char16_t(u - 'a' + 'A') : u; }

// Names match when they have the same length and each unit is equal, either as it is or after
// ASCII folding; for example "Year" matches "yEAR", but "Years" does not, because the lengths
// differ.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// One shared empty string, so a SearchSource's texts are never null and building a source
// allocates no text of its own.
std::shared_ptr<const std::u16string> EmptyText() {
  static const auto empty = std::make_shared<const std::u16string>();
  return empty;
}

}  // namespace

// ---- SearchSource ------------------------------------------------------------

SearchSource::SearchSource() : patternText(EmptyText()), subjectText(EmptyText()) {}
SearchSource::~SearchSource() = default;

// Builds a private compiled copy of the pattern on the first lookup by name. compileTried stops a
// failed or out-of-memory build from being retried on every later lookup.
int SearchSource::FindGroupNumber(std::u16string_view name) const {
  if (!compiled && !compileTried && !patternText->empty()) {
    compileTried = true;
    try {
      compiled = CompiledPattern::Build(patternText->data(), static_cast<int>(patternText->size()),
                                        flags);
    } catch (const std::bad_alloc&) {
      compiled.reset();
    }
  }
  // -1 covers an empty pattern, a failed build and exhausted memory alike.
  if (!compiled) return -1;
  // Named groups in the order they open; the opening marker carries the name.
  for (const auto* group : compiled->namedGroups) {
    const auto* list = static_cast<const ListElement*>(group);
    // Null entries and entries with no items are skipped rather than read.
    if (!list || list->items.empty()) continue;
    const auto* marker = static_cast<const GroupMarkerElement*>(list->items.front());
    if (SameName(marker->name, name)) return marker->groupNumber;
  }
  // -3 keeps "the pattern has no group of this name" apart from -1, "there is no pattern".
  return -3;
}

// ---- Regex -------------------------------------------------------------------

Regex::Regex() = default;
Regex::~Regex() = default;

// The nothrow form makes an out-of-memory failure come back as nullptr instead of an exception.
std::unique_ptr<Regex> Regex::Create() { return std::unique_ptr<Regex>(new (std::nothrow) Regex()); }

int Regex::Compile(const char* pattern, uint32_t flags) {
  // A null pointer is read as the empty pattern, which CompileText reports as 0 after clearing the
  // object.
  return Compile(std::string_view(pattern ? pattern : ""), flags);
}

int Regex::Compile(std::string_view pattern, uint32_t flags) {
  try {
    return CompileText(platform::AnsiToUtf16(pattern), flags);
  } catch (const std::bad_alloc&) {
    // When the conversion runs out of memory, compiling the empty text still clears the old
    // pattern and subject, so a failed Compile never leaves the previous pattern searchable.
    return CompileText(std::u16string(), 0);
  }
}

int Regex::CompileUtf16(std::u16string_view pattern, uint32_t flags) {
  try {
    return CompileText(std::u16string(pattern), flags);
  } catch (const std::bad_alloc&) {
    return CompileText(std::u16string(), 0);
  }
}

int Regex::CompileText(std::u16string text, uint32_t flags) {
  // Everything is cleared before the build. On any failure the object is left empty, and dropping
  // source_ keeps later results from sharing the old pattern.
  compiled_.reset();
  patternText_.reset();
  subjectText_.reset();
  source_.reset();
  nextStart_ = 0;
  flags_ = 0;
  if (text.empty()) return 0;
  try {
    auto pattern = std::make_shared<const std::u16string>(std::move(text));
    // patternText_ and flags_ are stored only after a successful build, so they are set exactly
    // when compiled_ is.
    compiled_ = CompiledPattern::Build(pattern->data(), static_cast<int>(pattern->size()), flags);
    if (!compiled_) return 0;
    patternText_ = std::move(pattern);
    flags_ = flags;
    return 1;
  } catch (const std::bad_alloc&) {
    compiled_.reset();
    return 0;
  }
}

void Regex::SetSubject(std::u16string text) {
  // Dropping source_ makes the next Source() build a fresh SearchSource around the new subject. An
  // empty text leaves subjectText_ null, and Search then finds nothing.
  source_.reset();
  subjectText_.reset();
  if (!text.empty()) subjectText_ = std::make_shared<const std::u16string>(std::move(text));
}

// The subject of the next searches made by make(); none when memory runs out
// (the conversion or the copy included).
template <typename Make>
void Regex::LoadSubject(Make make) {
  try {
    SetSubject(make());
  } catch (const std::bad_alloc&) {
    // Out of memory while building the subject leaves no subject, so the search finds nothing
    // rather than searching the old text.
    SetSubject(std::u16string());
  }
}

SearchResults Regex::SearchAll(const char* subject, int start) {
  // A null subject keeps both subjectText_ and source_, so the new results share the earlier
  // results' SearchSource.
  if (!subject) return Collect(start);
  return SearchAll(std::string_view(subject), start);
}

SearchResults Regex::SearchAll(std::string_view subject, int start) {
  LoadSubject([&] { return platform::AnsiToUtf16(subject); });
  return Collect(start);
}

SearchResults Regex::SearchAllUtf16(std::u16string_view subject, int start) {
  LoadSubject([&] { return std::u16string(subject); });
  return Collect(start);
}

SearchResults Regex::SearchAllUtf16(std::u16string&& subject, int start) {
  // The lambda captures by reference, so the caller's buffer is moved into the subject and the
  // text is not copied.
  LoadSubject([&] { return std::move(subject); });
  return Collect(start);
}

std::shared_ptr<const SearchSource> Regex::Source() {
  // The source is built once and reused until Compile or SetSubject drops it, so all results of
  // one SearchAll point at a single SearchSource.
  if (!source_) {
    auto source = std::make_shared<SearchSource>();
    if (patternText_) source->patternText = patternText_;
    if (subjectText_) source->subjectText = subjectText_;
    source->flags = flags_;
    source_ = std::move(source);
  }
  return source_;
}

// Each search resumes at the end of the previous match; the first match that
// does not end beyond the previous one ends the collection and is not kept.
SearchResults Regex::Collect(int start) {
  SearchResults results;
  Run(start, &results);
  return results;
}

size_t Regex::CountAll(std::string_view subject, int start) {
  LoadSubject([&] { return platform::AnsiToUtf16(subject); });
  return Run(start, nullptr);
}

size_t Regex::CountAllUtf16(std::u16string&& subject, int start) {
  LoadSubject([&] { return std::move(subject); });
  return Run(start, nullptr);
}

size_t Regex::Run(int start, SearchResults* results) {
  size_t count = 0;
  // The halt state and the control's counters are reset, so that Stopped(), Aborted() and the
  // progress figures describe this run only.
  halt_ = Halt::kNone;
  if (control_) {
    control_->steps.store(0, std::memory_order_relaxed);
    control_->matches.store(0, std::memory_order_relaxed);
  }
  try {
    ResultBlocks blocks;
    const std::shared_ptr<const SearchSource> source = Source();
    // The result is placed in a slot of a block tagged with this source, and that block keeps the
    // source alive for as long as the result lives.
    std::unique_ptr<SearchResult> result(new (blocks, source) SearchResult());
    // previousEnd starts at 0, so with start 0 an empty match at 0 ends the run at once: "a*" on
    // "baa" yields no results at all.
    int from = start, previousEnd = 0;
    for (;;) {
      if (control_ && control_->stop.load(std::memory_order_relaxed)) {
        halt_ = Halt::kStopped;
        break;
      }
      Search(*result, from, source.get());
      if (!result->Matched()) break;
      int end = result->GetMatchEnd();
      // This ends the run at an empty match at the resume point. For "a|" on "aab" the spans [0,1]
      // and [1,2] are kept, then the empty match at 2 has end 2 <= 2 and stops the loop instead of
      // repeating forever.
      if (end <= previousEnd) break;
      if (results) results->push_back(std::move(result));
      ++count;
      if (control_) control_->matches.store(count, std::memory_order_relaxed);
      previousEnd = from = end;
      // A new result is allocated only when the old one was moved into the list; when only
      // counting, the same object is refilled on each pass.
      if (results) result.reset(new (blocks, source) SearchResult());
    }
  } catch (const std::bad_alloc&) {
    // Keep what was collected; the caller sees a shorter list, never a crash.
  }
  // Kept for one SearchAll only: a deep search may have grown it large.
  context_.reset();
  return count;
}

void Regex::Search(SearchResult& result, int start, const SearchSource* source) {
  result.Clear();
  // With no subject or no pattern the result stays cleared, so Matched() is false and Run stops.
  if (!subjectText_ || !compiled_) return;
  // A negative start resumes at nextStart_. When the previous search found nothing, nextStart_ is
  // -1 and nothing is searched.
  if (start < 0) start = nextStart_;
  if (start < 0) return;
  if (!context_) context_.reset(new MatchContext());
  context_->control = control_;
  const MatchResult& match = compiled_->MatchIn(*context_, subjectText_->data(),
                                                static_cast<int>(subjectText_->size()), start);
  // halt_ is only ever raised here, never cleared; Run resets it once at the start of each run.
  if (context_->Halted()) halt_ = context_->halt;
  // The layout is [matched, groups, s0, e0, ...], so the match [1,0,4,7] gives nextStart_ 7, and
  // no match gives -1.
  nextStart_ = match.size() > 3 && match[0] != 0 ? match[3] : -1;
  // Filled even without a match, so that Matched() reads the matcher's flag of 0.
  result.Fill(match, source);
}

// Searches the caller's view directly and leaves subjectText_, source_ and nextStart_ untouched.
bool Regex::FindUtf16(std::u16string_view subject, int start, int* matchStart, int* matchEnd) {
  halt_ = Halt::kNone;
  *matchStart = *matchEnd = -1;
  if (!compiled_ || start < 0) return false;
  try {
    // Kept from call to call: these searches are many and short.
    if (!context_) context_.reset(new MatchContext());
    context_->control = control_;
    const MatchResult& match = compiled_->MatchIn(*context_, subject.data(),
                                                  static_cast<int>(subject.size()), start);
    // Unlike in Search, halt_ is set on every call, so a previous abort does not linger.
    halt_ = context_->halt;
    // Only the matched flag is tested, not end > start, so an empty match is returned as found.
    if (match.size() < 4 || match[0] == 0) return false;
    *matchStart = match[2];
    *matchEnd = match[3];
    return true;
  } catch (const std::bad_alloc&) {
    halt_ = Halt::kAborted;
    return false;
  }
}

// ---- SearchResult ------------------------------------------------------------

static_assert(sizeof(SearchResult) <= ResultBlocks::kMaxObjectBytes &&
                  alignof(SearchResult) <= ResultBlocks::kObjectAlign,
              "a result must fit a block's slot");

void* SearchResult::operator new(std::size_t size, ResultBlocks& blocks,
                                 const std::shared_ptr<const SearchSource>& source) {
  // Allocate throws bad_alloc for an object larger than a slot.
  return blocks.Allocate(size, source);
}

// Called only when the constructor throws inside the placement new; it hands the slot back to its
// block.
void SearchResult::operator delete(void* object, ResultBlocks&,
                                   const std::shared_ptr<const SearchSource>&) {
  ResultBlocks::Release(object);
}

// The usual delete, used by unique_ptr: it releases the slot, and the block is freed once its last
// slot goes.
void SearchResult::operator delete(void* object) { ResultBlocks::Release(object); }

void SearchResult::Clear() {
  source_ = nullptr;
  spill_.clear();
  spanCount_ = 0;
  matched_ = 0;
  groupCount_ = 0;
}

void SearchResult::Fill(const std::vector<int>& matchResult, const SearchSource* source) {
  source_ = source;
  spanCount_ = static_cast<int>(matchResult.size());
  if (spanCount_ <= kInlineSpans) {
    // The 8 inline ints hold the two header values and three spans, for example the whole match
    // plus groups 1 and 2; a fourth span moves the whole array into spill_.
    std::copy(matchResult.begin(), matchResult.end(), inline_);
    spill_.clear();
  } else {
    spill_ = matchResult;
  }
  const int* spans = SpanData();
  matched_ = spanCount_ > 0 ? spans[0] : 0;
  // A negative group count from the matcher is clamped to 0.
  groupCount_ = spanCount_ > 1 ? std::max(spans[1], 0) : 0;
}

bool SearchResult::Span(int n, int* start, int* end) const {
  *start = *end = -1;
  // Valid for any n from 0 to groupCount_. If the array is shorter than that count claims, the
  // missing positions stay -1; for example, with groupCount_ 2 and 6 values, n = 2 reads index 6
  // and gives -1, -1.
  if (n < 0 || n > groupCount_) return false;
  const int* spans = SpanData();
  int at = 2 + 2 * n;
  if (at < spanCount_) *start = spans[at];
  if (at + 1 < spanCount_) *end = spans[at + 1];
  return true;
}

int SearchResult::GetGroupStart(int n) const {
  int start, end;
  Span(n, &start, &end);
  return start;
}

int SearchResult::GetGroupEnd(int n) const {
  int start, end;
  Span(n, &start, &end);
  return end;
}

// Out of int's range (or NaN) names no group; casting it would be undefined.
int SearchResult::ToGroupNumber(long double group) {
  // Both bounds are exclusive, so 2147483647.9 truncates to INT_MAX and -2147483648.7 to INT_MIN,
  // while NaN fails both comparisons and gives -1.
  if (!(group > static_cast<long double>(INT_MIN) - 1 && group < static_cast<long double>(INT_MAX) + 1))
    return -1;
  return static_cast<int>(std::trunc(group));
}

std::u16string SearchResult::GetGroupTextUtf16(int n) const {
  int start, end;
  if (!Span(n, &start, &end) || !source_) return {};
  const std::u16string& subject = *source_->subjectText;
  int length = static_cast<int>(subject.size());
  // A start past the end or an empty span gives the empty string; an end beyond the subject is
  // clipped to its length.
  if (start < 0 || start >= length || end <= start) return {};
  return subject.substr(start, std::min(end, length) - start);
}

std::string SearchResult::GetGroupText(int n) const {
  std::u16string text = GetGroupTextUtf16(n);
  // The conversion is skipped for empty text, which covers every group that is absent or took no
  // part.
  return text.empty() ? std::string() : platform::Utf16ToAnsi(text);
}

std::string SearchResult::GetGroupText(const char* name) const {
  if (!name) return {};
  // An unknown name gives -3, or -1 when there is no pattern; Span rejects both, so the text is
  // empty.
  return GetGroupText(FindGroupNumber(platform::AnsiToUtf16(name)));
}

int SearchResult::FindGroupNumber(std::u16string_view name) const {
  // A cleared result has no source and reports -1.
  return source_ ? source_->FindGroupNumber(name) : -1;
}

}  // namespace engine
