// The subject's writes off the window thread: the last text of each file
// wins, nothing given is lost across files, and a failed write is reported.
#include "workbench/file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("vintrel-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(FileWriterTest, TheLastTextOfEachFileIsOnDiskAfterAFlush) {
  const std::string a = (folder / "a.dat").string(), b = (folder / "b.dat").string();
  for (int i = 0; i < 200; ++i) workbench::WriteFileSoon(a, std::string(100000, 'x') + std::to_string(i));
  workbench::WriteFileSoon(b, "bee");
  workbench::WriteFileSoon(a, "last");
  EXPECT_TRUE(workbench::FlushPendingWrites());
  EXPECT_EQ(Read(a), "last");
  EXPECT_EQ(Read(b), "bee");
  // Only the two files: no temporary file is left beside them.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST_F(FileWriterTest, AFailedWriteIsReportedByTheFlush) {
  std::filesystem::create_directories(folder / "taken");
  workbench::WriteFileSoon((folder / "taken").string(), "text");
  EXPECT_FALSE(workbench::FlushPendingWrites());
  workbench::WriteFileSoon((folder / "fine.dat").string(), "text");
  EXPECT_TRUE(workbench::FlushPendingWrites());
  EXPECT_EQ(Read(folder / "fine.dat"), "text");
}

}  // namespace
