// Storage for the SearchResults of one SearchAll: many results per block, and
// one reference to their shared SearchSource per block rather than per result.
// A search of a million matches thus makes thousands of allocations and
// reference-count changes instead of a million each.
//
// Each result is preceded by a link to its block; a block gives its source up
// and is recycled once the last of its results is freed. Results may be freed
// in any order, on any thread, before or after the ResultBlocks that carved
// them is gone.
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

struct SearchSource;

class ResultBlocks {
 public:
  ResultBlocks() = default;
  ResultBlocks(const ResultBlocks&) = delete;
  ResultBlocks& operator=(const ResultBlocks&) = delete;
  ~ResultBlocks() { Retire(); }

  // Room for one object of `size` bytes (at most kMaxObjectBytes) whose block
  // keeps `source` alive; throws std::bad_alloc when memory runs out.
  void* Allocate(std::size_t size, const std::shared_ptr<const SearchSource>& source);
  // Gives back what Allocate returned.
  static void Release(void* object);

  static constexpr std::size_t kMaxObjectBytes = 80;
  // Objects are placed on this alignment (a result holds pointers and ints).
  static constexpr std::size_t kObjectAlign = alignof(void*) > alignof(long long)
                                                  ? alignof(void*) : alignof(long long);

  struct Block;

 private:
  // Stops carving from the current block; the slots it never handed out are
  // counted as freed.
  void Retire();

  Block* block_ = nullptr;
  int next_ = 0;
};

}  // namespace engine
