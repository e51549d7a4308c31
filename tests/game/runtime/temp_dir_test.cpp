// The tests' temporary folders: a folder made in a death test's child goes when the child exits.
#include "fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Takes any text and keeps it: how the child's report reaches the test.
class KeepText : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit KeepText(std::string* text) : text_(text) {}
  bool MatchAndExplain(const std::string& text, ::testing::MatchResultListener*) const override {
    *text_ = text;
    return true;
  }
  void DescribeTo(std::ostream* os) const override { *os << "any text"; }

 private:
  std::string* text_;
};

// The child reports its folder's path on standard error and ends through exit(), as the game's
// fatal errors do, skipping the folder's destructor. The test's own folder stays (a child forked
// under the "fast" death-test style holds it too, and must leave it).
TEST(TempDirDeathTest, AFolderOfAChildThatExitsIsRemoved) {
  const zv_fixtures::TempDir mine;
  std::string report;
  EXPECT_EXIT(
      {
        zv_fixtures::TempDir dir;
        dir.WriteFile("GAMEDAT/INSTALL.DAT", "x");
        std::fprintf(stderr, "folder=%s;\n", dir.path().c_str());
        std::exit(1);
      },
      ::testing::ExitedWithCode(1), ::testing::Matcher<const std::string&>(new KeepText(&report)));
  const size_t start = report.find("folder=");
  const size_t end = report.find(";", start);
  ASSERT_NE(start, std::string::npos) << report;
  ASSERT_NE(end, std::string::npos) << report;
  const std::string path = report.substr(start + 7, end - start - 7);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_NE(path, mine.path());
  EXPECT_TRUE(std::filesystem::exists(mine.path()));
}

}  // namespace
