// The preference to reduce motion from the setting and from desktop files in a folder of the
// test's own.
#include "platform/motion/reduce_motion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace pellora {
namespace {

namespace fs = std::filesystem;

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("pellora-motion-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void write(const fs::path& relative, const std::string& text) {
    fs::create_directories((folder_ / relative).parent_path());
    std::ofstream(folder_ / relative) << text;
  }
  [[nodiscard]] bool reduce(std::optional<std::string> setting = std::nullopt) const {
    return reduceMotionFrom({std::move(setting), folder_});
  }

  fs::path folder_;
};

TEST_F(Desktop, TheSettingDecidesWhenItSaysOneOrZero) {
  write("gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n");
  EXPECT_TRUE(reduce("1"));
  EXPECT_FALSE(reduce("0"));
  EXPECT_TRUE(reduce("yes"));  // not 1 or 0: the desktop says
  EXPECT_TRUE(reduceMotionFrom({"1", std::nullopt}));
  EXPECT_FALSE(reduceMotionFrom({"", std::nullopt}));
  EXPECT_FALSE(reduceMotionFrom({std::nullopt, std::nullopt}));
}

TEST_F(Desktop, GtkAndKdeSettings) {
  struct Case {
    const char* file;
    const char* text;
    bool reduce;
  };
  const Case cases[] = {
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n", true},
      {"gtk-3.0/settings.ini", "[Settings]\n gtk-enable-animations = 0 \n", true},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=true\n", false},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita\n", false},
      {"gtk-4.0/settings.ini", "[Settings]\ngtk-enable-animations=FALSE\n", true},
      {"kdeglobals", "[KDE]\nAnimationDurationFactor=0\n", true},
      {"kdeglobals", "[KDE]\nAnimationDurationFactor=0.5\n", false},
      {"kdeglobals", "[KDE]\nAnimationDurationFactor=\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write(c.file, c.text);
    EXPECT_EQ(reduce(), c.reduce);
  }
}

TEST_F(Desktop, GtkFourIsReadBeforeGtkThree) {
  write("gtk-4.0/settings.ini", "[Settings]\ngtk-enable-animations=true\n");
  write("gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n");
  EXPECT_FALSE(reduce());
}

TEST_F(Desktop, NothingWrittenMeansNoReduction) {
  EXPECT_FALSE(reduce());
}

TEST(ReduceMotion, TheEnvironmentSettingTurnsItOn) {
  ASSERT_EQ(::setenv("PELLORA_REDUCE_MOTION", "1", 1), 0);
  EXPECT_TRUE(prefersReducedMotion());
  ASSERT_EQ(::setenv("PELLORA_REDUCE_MOTION", "0", 1), 0);
  EXPECT_FALSE(prefersReducedMotion());
  ::unsetenv("PELLORA_REDUCE_MOTION");
}

}  // namespace
}  // namespace pellora
