// Threads with a chosen stack: the body can use the stack it asked for.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr size_t kStack = 16u << 20;
// More than a default thread stack on either system (8 MB Linux, 1 MB Windows).
constexpr size_t kUsed = 10u << 20;

struct Work {
  size_t sum = 0;
};

__attribute__((noinline)) size_t FillDeep(size_t bytes) {
  char* buffer = static_cast<char*>(__builtin_alloca(bytes));
  std::memset(buffer, 1, bytes);
  size_t sum = 0;
  for (size_t i = 0; i < bytes; i += 4096) sum += static_cast<unsigned char>(buffer[i]);
  return sum;
}

TEST(ThreadTest, TheBodyRunsOnAStackOfTheSizeAskedForAndJoinWaitsForIt) {
  Work work;
  void* thread = platform::StartThread([](void* p) { static_cast<Work*>(p)->sum = FillDeep(kUsed); }, &work, kStack);
  ASSERT_NE(thread, nullptr);
  platform::JoinThread(thread);
  EXPECT_EQ(work.sum, kUsed / 4096);
}

TEST(ThreadTest, JoiningNoThreadDoesNothing) { platform::JoinThread(nullptr); }

}  // namespace
