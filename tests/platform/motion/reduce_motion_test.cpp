// The preference to reduce motion from the setting and from desktop files in a folder of the
// test's own.
#include "platform/motion/reduce_motion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {
namespace {

namespace fs = std::filesystem;

// PELLORA_REDUCE_MOTION for one test; none: unset.
void setSetting(const char* value) {
#if defined(_WIN32)
  ASSERT_EQ(_putenv_s("PELLORA_REDUCE_MOTION", value != nullptr ? value : ""), 0);
#else
  if (value == nullptr) {
    ::unsetenv("PELLORA_REDUCE_MOTION");
  } else {
    ASSERT_EQ(::setenv("PELLORA_REDUCE_MOTION", value, 1), 0);
  }
#endif
}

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

TEST_F(Desktop, TheSystemSwitchComesAfterTheSettingAndBeforeTheDesktopFiles) {
  write("gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n");
  struct Case {
    std::optional<std::string> setting;
    std::optional<bool> systemAnimations;
    bool reduce;
  };
  const Case cases[] = {
      {std::nullopt, false, true},  // animations off in the system
      {std::nullopt, true, false},  // on in the system, whatever the desktop files say
      {"0", false, false},          // the setting wins both ways
      {"1", true, true},
      {"maybe", true, false},              // not 1 or 0: the system says
      {std::nullopt, std::nullopt, true},  // no system switch: the desktop files say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        c.setting.value_or("unset") + " / " +
        (c.systemAnimations ? (*c.systemAnimations ? "animations" : "none") : "no switch"));
    EXPECT_EQ(reduceMotionFrom({c.setting, folder_, c.systemAnimations}), c.reduce);
  }
}

TEST(ReduceMotion, TheEnvironmentSettingTurnsItOnAndOff) {
  setSetting("1");
  EXPECT_TRUE(prefersReducedMotion());
  setSetting("0");
  EXPECT_FALSE(prefersReducedMotion());
  setSetting(nullptr);
}

#if defined(_WIN32)
// Windows' own "show animations" switch, turned for this session only (not written to the
// user's profile) and put back as it was.
class WindowsAnimations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &before_, 0), 0);
    setSetting(nullptr);
  }
  void TearDown() override {
    set(before_ != FALSE);
    setSetting(nullptr);
  }
  static void set(bool on) {
    ASSERT_NE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                    reinterpret_cast<void*>(static_cast<INT_PTR>(on)), 0),
              0);
  }
  BOOL before_ = TRUE;
};

TEST_F(WindowsAnimations, AnimationsOffMeansReduceUnlessTheSettingSaysOtherwise) {
  set(false);
  EXPECT_TRUE(prefersReducedMotion());
  setSetting("0");
  EXPECT_FALSE(prefersReducedMotion());
  setSetting(nullptr);
  set(true);
  EXPECT_FALSE(prefersReducedMotion());
  setSetting("1");
  EXPECT_TRUE(prefersReducedMotion());
}
#endif

}  // namespace
}  // namespace pellora
