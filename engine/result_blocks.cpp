#include "engine/result_blocks.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace engine {

namespace {

constexpr int kSlotsPerBlock = 64;
constexpr std::size_t kAlign = ResultBlocks::kObjectAlign;
constexpr std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

}  // namespace

struct ResultBlocks::Block {
  // Slots not yet freed, the never handed out ones included.
  std::atomic<int> live{kSlotsPerBlock};
  std::shared_ptr<const SearchSource> source;
  Block* nextIdle = nullptr;
};

namespace {

using Block = ResultBlocks::Block;

// A slot: the link to its block, then the object.
constexpr std::size_t kLinkBytes = RoundUp(sizeof(void*));
constexpr std::size_t kSlotBytes = kLinkBytes + RoundUp(ResultBlocks::kMaxObjectBytes);
constexpr std::size_t kHeaderBytes = RoundUp(sizeof(Block));
constexpr std::size_t kBlockBytes = kHeaderBytes + kSlotsPerBlock * kSlotBytes;

// Freed blocks kept for the next search, up to this many bytes (about 1.5
// million results; less in a 32-bit process): a search of many matches is
// mostly run again (every edit in the workbench), and memory handed back to
// the system costs a page fault per page when taken again.
constexpr std::size_t kIdleBytesLimit = (sizeof(void*) > 4 ? std::size_t{128} : std::size_t{32}) << 20;
constexpr int kIdleBlockLimit = static_cast<int>(kIdleBytesLimit / kBlockBytes);

struct IdleBlocks {
  std::mutex lock;
  Block* first = nullptr;
  int count = 0;
};

// Never destroyed, so that results freed while the program ends still find it.
IdleBlocks& Idle() {
  static IdleBlocks* idle = new IdleBlocks();
  return *idle;
}

Block* NewBlock() {
  {
    IdleBlocks& idle = Idle();
    std::lock_guard<std::mutex> hold(idle.lock);
    if (Block* block = idle.first) {
      idle.first = block->nextIdle;
      --idle.count;
      block->nextIdle = nullptr;
      block->live.store(kSlotsPerBlock, std::memory_order_relaxed);
      return block;
    }
  }
  return new (::operator new(kBlockBytes)) Block();
}

void FreeBlock(Block* block) {
  block->source.reset();
  {
    IdleBlocks& idle = Idle();
    std::lock_guard<std::mutex> hold(idle.lock);
    if (idle.count < kIdleBlockLimit) {
      block->nextIdle = idle.first;
      idle.first = block;
      ++idle.count;
      return;
    }
  }
  block->~Block();
  ::operator delete(block);
}

void FreeIfLast(Block* block, int count) {
  if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) FreeBlock(block);
}

unsigned char* SlotOf(Block* block, int i) {
  return reinterpret_cast<unsigned char*>(block) + kHeaderBytes + static_cast<std::size_t>(i) * kSlotBytes;
}

Block* BlockOf(const void* object) {
  Block* block;
  std::memcpy(&block, static_cast<const unsigned char*>(object) - kLinkBytes, sizeof block);
  return block;
}

}  // namespace

void* ResultBlocks::Allocate(std::size_t size, const std::shared_ptr<const SearchSource>& source) {
  if (size > kMaxObjectBytes) throw std::bad_alloc();
  if (block_ && (next_ == kSlotsPerBlock || block_->source != source)) Retire();
  if (!block_) {
    Block* block = NewBlock();
    block->source = source;
    block_ = block;
    next_ = 0;
  }
  unsigned char* slot = SlotOf(block_, next_++);
  Block* link = block_;
  std::memcpy(slot, &link, sizeof link);
  return slot + kLinkBytes;
}

void ResultBlocks::Release(void* object) {
  if (object) FreeIfLast(BlockOf(object), 1);
}

void ResultBlocks::Retire() {
  if (!block_) return;
  const int unused = kSlotsPerBlock - next_;
  Block* block = block_;
  block_ = nullptr;
  if (unused > 0) FreeIfLast(block, unused);
}

}  // namespace engine
