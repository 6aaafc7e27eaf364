// Result storage: a block keeps its source alive exactly as long as one of its
// results lives, whatever the order and thread the results are freed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "engine/regex.h"
#include "engine/result_blocks.h"

namespace engine {
namespace {

TEST(ResultBlocks, SourceLivesUntilTheLastResultOfItsBlocksIsFreed) {
  auto source = std::make_shared<const SearchSource>();
  std::weak_ptr<const SearchSource> watch = source;
  std::vector<void*> objects;
  {
    // The ResultBlocks object is destroyed at the end of this scope, yet the objects it handed out
    // must stay valid and keep holding the source.
    ResultBlocks blocks;
    for (int i = 0; i < 150; ++i) objects.push_back(blocks.Allocate(64, source));  // three blocks
  }
  // From here on only the blocks hold the source, and the weak pointer shows the moment it is
  // destroyed.
  source.reset();
  // Freed out of order: one of the first block's and the last object stay.
  std::swap(objects[10], objects.back());
  // After the swap, the object kept back is the one from index 10, in the first block. Every other
  // object, including the last one allocated, is released first.
  void* last = objects.back();
  objects.pop_back();
  // Release is static, because an object finds its own block without the ResultBlocks instance
  // that allocated it.
  for (void* object : objects) ResultBlocks::Release(object);
  EXPECT_FALSE(watch.expired());
  ResultBlocks::Release(last);
  EXPECT_TRUE(watch.expired());
}

TEST(ResultBlocks, ResultsFreedOnTwoThreadsInAnyOrder) {
  auto source = std::make_shared<const SearchSource>();
  std::weak_ptr<const SearchSource> watch = source;
  std::vector<void*> objects;
  {
    ResultBlocks blocks;
    for (int i = 0; i < 5000; ++i) {
      auto* object = static_cast<int*>(blocks.Allocate(sizeof(int) * 4, source));
      // Writing the first and last int of each slot makes any overlap between slots show up in the
      // checks below.
      object[0] = object[3] = i;  // every slot is its own memory
      objects.push_back(object);
    }
  }
  source.reset();
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(static_cast<int*>(objects[i])[0], static_cast<int>(i));
    EXPECT_EQ(static_cast<int*>(objects[i])[3], static_cast<int>(i));
  }
  // A fixed seed keeps the release order the same on every run.
  std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
  const auto half = objects.begin() + static_cast<std::ptrdiff_t>(objects.size() / 2);
  // The two threads release disjoint halves at the same time. The source may expire only after
  // both have finished.
  std::thread other([&] {
    for (auto it = objects.begin(); it != half; ++it) ResultBlocks::Release(*it);
  });
  for (auto it = half; it != objects.end(); ++it) ResultBlocks::Release(*it);
  other.join();
  EXPECT_TRUE(watch.expired());
}

TEST(ResultBlocks, ANewSourceStartsANewBlockAndTooLargeObjectsAreRefused) {
  auto first = std::make_shared<const SearchSource>();
  auto second = std::make_shared<const SearchSource>();
  std::weak_ptr<const SearchSource> watchFirst = first;
  ResultBlocks blocks;
  void* a = blocks.Allocate(8, first);
  void* b = blocks.Allocate(8, second);
  first.reset();
  ResultBlocks::Release(a);
  // Releasing a alone frees the first source, which shows that b was placed in a separate block
  // tied only to the second source.
  EXPECT_TRUE(watchFirst.expired());  // b's block holds only the second source
  ResultBlocks::Release(b);
  EXPECT_THROW(blocks.Allocate(ResultBlocks::kMaxObjectBytes + 1, second), std::bad_alloc);
}

TEST(ResultBlocks, ResultsOfASearchOutliveTheRegexOnAnotherThread) {
  std::u16string subject;
  // Each word is "w" plus a letter chosen by i % 26, followed by a space, which gives 300 matches
  // of \w+. For example, i = 27 gives "wb".
  for (int i = 0; i < 300; ++i) subject += u"w" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
  SearchResults results;
  {
    auto regex = Regex::Create();
    ASSERT_TRUE(regex->CompileUtf16(u"\\w+"));
    // The Regex is destroyed at the end of this scope while its results live on.
    results = regex->SearchAllUtf16(subject);
  }
  ASSERT_EQ(results.size(), 300u);
  // The other thread reads and frees the even-indexed results. The main thread then reads the odd
  // ones, whose storage must still be intact.
  std::thread other([&] {
    for (size_t i = 0; i < results.size(); i += 2) {
      EXPECT_EQ(results[i]->GetGroupTextUtf16(0), u"w" + std::u16string(1, char16_t(u'a' + i % 26)));
      results[i].reset();
    }
  });
  other.join();
  for (size_t i = 1; i < results.size(); i += 2)
    EXPECT_EQ(results[i]->GetGroupTextUtf16(0), u"w" + std::u16string(1, char16_t(u'a' + i % 26)));
}

}  // namespace
}  // namespace engine
