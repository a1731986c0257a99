#include "fileio/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/file_text.h"

namespace fs = std::filesystem;

namespace {

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("atomic_file_test." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // The names in the folder, so that a temporary file left behind shows.
  std::string listing() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
  }

  fs::path dir;
};

TEST_F(AtomicFile, CommitReplacesTheTargetKeepingItsPermissions) {
  fs::path target = dir / "data.dat";
  write(target, "old\n");
  chmod(target.c_str(), 0640);
  atomic_file out;
  ASSERT_TRUE(out.open(target.string()));
  std::fputs("new\n", out.file());
  EXPECT_EQ(file_text(target), "old\n");  // untouched until the commit
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(file_text(target), "new\n");
  EXPECT_EQ(listing(), "data.dat ");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(AtomicFile, ANewFileGetsTheUsualPermissions) {
  fs::path target = dir / "new.me";
  mode_t mask = umask(022);
  {
    atomic_file out;
    ASSERT_TRUE(out.open(target.string(), "w"));
    std::fputs("x", out.file());
    ASSERT_TRUE(out.commit());
  }
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(AtomicFile, AbandonedOrFailedWritesLeaveTheTargetAndNoTemporaryFile) {
  fs::path target = dir / "keep.dat";
  write(target, "good\n");
  {
    atomic_file out;
    ASSERT_TRUE(out.open(target.string()));
    std::fputs("half", out.file());
  }  // never committed
  EXPECT_EQ(file_text(target), "good\n");
  EXPECT_EQ(listing(), "keep.dat ");

  // A rename that fails (the target has become a folder that is not empty).
  fs::path blocked = dir / "blocked";
  atomic_file out;
  ASSERT_TRUE(out.open(blocked.string()));
  std::fputs("data", out.file());
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(out.commit());
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(listing(), "blocked keep.dat ");
}

TEST_F(AtomicFile, ALinkIsFollowedAndADeviceWrittenInPlace) {
  fs::path real = dir / "real.dat", link = dir / "link.dat";
  write(real, "old");
  fs::create_symlink(real, link);
  atomic_file out;
  ASSERT_TRUE(out.open(link.string()));
  std::fputs("new", out.file());
  ASSERT_TRUE(out.commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(file_text(real), "new");

  ASSERT_TRUE(out.open("/dev/null"));
  std::fputs("nothing", out.file());
  ASSERT_TRUE(out.commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(AtomicFile, AMissingFolderCannotBeOpened) {
  atomic_file out;
  EXPECT_FALSE(out.open((dir / "no" / "such.dat").string()));
  EXPECT_FALSE(out.is_open());
  EXPECT_FALSE(out.commit());
}

}  // namespace
