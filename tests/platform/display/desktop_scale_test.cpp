// The desktop's scale from the game's own setting, GDK's and the X server's Xft.dpi, in that
// order, with settings that make no sense ignored and said why.
#include "platform/display/desktop_scale.h"

#include <gtest/gtest.h>

#include <map>

namespace pellora {
namespace {

// Takes the place of the real environment and X server, so a case sees nothing but its own
// settings, whatever is set on the machine that runs the tests.
class FixedSources final : public ScaleSources {
 public:
  FixedSources(std::map<std::string, std::string> env, std::optional<std::string> resources)
      : env_(std::move(env)), resources_(std::move(resources)) {}
  [[nodiscard]] std::optional<std::string> environment(const char* name) const override {
    // A name that is absent gives nullopt, while one set to "" gives an empty string. The case
    // "GDK_SCALE empty counts as unset" needs the two kept apart here, so that desktopScale itself
    // has to treat them alike.
    const auto found = env_.find(name);
    if (found == env_.end()) return std::nullopt;
    return found->second;
  }
  [[nodiscard]] std::optional<std::string> xResources() const override { return resources_; }

 private:
  std::map<std::string, std::string> env_;
  std::optional<std::string> resources_;
};

// The dpi stands on the middle line, so the reader has to get past another setting to find it; 192
// / 96 gives a scale of 2.
const std::string kHighDpiResources = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";

// One row of the table: the settings put in and the answer expected. Without a usable setting the
// scale is 1.0 and the source is empty. A source and a problem can both be filled, when a bad
// setting was passed over for a good one further down.
struct ScaleCase {
  const char* what;
  std::map<std::string, std::string> env;
  std::optional<std::string> resources;
  double scale;
  std::string source;
  std::string problemMentions;  // empty: no problem reported
};

class DesktopScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DesktopScaleTable, ChoosesTheFirstUsableSetting) {
  const ScaleCase& c = GetParam();
  // The sources are a temporary that is gone after this statement, so the checks below can hold
  // only if the result keeps no reference into them.
  const DesktopScale got = desktopScale(FixedSources(c.env, c.resources));
  EXPECT_DOUBLE_EQ(got.scale, c.scale) << c.what;
  EXPECT_EQ(got.source, c.source) << c.what;
  // The empty case needs its own branch: find("") matches at position 0 of every string, so the
  // search below would accept an unexpected problem.
  if (c.problemMentions.empty()) {
    EXPECT_EQ(got.problem, "") << c.what;
  } else {
    EXPECT_NE(got.problem.find(c.problemMentions), std::string::npos)
        << c.what << ": " << got.problem;
  }
}

// Scales from Xft.dpi are the dpi over 96, so 144 gives 1.5; 960 would give 10 and is refused. A
// refused setting does not end the search: GDK_SCALE "1.5" is reported, yet Xft.dpi 192 still
// gives 2.0. A good setting does end it, even PELLORA_SCALE 1 over a desktop set to 2. The last
// row fixes the order of two problems and the "; " between them.
INSTANTIATE_TEST_SUITE_P(
    Settings, DesktopScaleTable,
    ::testing::Values(
        ScaleCase{"nothing set", {}, std::nullopt, 1.0, "", ""},
        ScaleCase{"resources without Xft.dpi", {}, "Xft.antialias:\t1\n", 1.0, "", ""},
        ScaleCase{"Xft.dpi 96", {}, "Xft.dpi:\t96\n", 1.0, "Xft.dpi", ""},
        ScaleCase{"Xft.dpi 192 among others", {}, kHighDpiResources, 2.0, "Xft.dpi", ""},
        ScaleCase{"Xft.dpi 144, spaces", {}, "  Xft.dpi :  144  \n", 1.5, "Xft.dpi", ""},
        ScaleCase{"a longer name is not Xft.dpi", {}, "Xft.dpiX:\t192\n", 1.0, "", ""},
        ScaleCase{"Xft.dpi far too large", {}, "Xft.dpi:\t960\n", 1.0, "", "Xft.dpi 960"},
        ScaleCase{
            "GDK_SCALE over Xft.dpi", {{"GDK_SCALE", "3"}}, "Xft.dpi:\t96\n", 3.0, "GDK_SCALE", ""},
        ScaleCase{"GDK_SCALE not whole",
                  {{"GDK_SCALE", "1.5"}},
                  kHighDpiResources,
                  2.0,
                  "Xft.dpi",
                  "GDK_SCALE=\"1.5\""},
        ScaleCase{"GDK_SCALE zero", {{"GDK_SCALE", "0"}}, std::nullopt, 1.0, "", "GDK_SCALE"},
        ScaleCase{
            "GDK_SCALE empty counts as unset", {{"GDK_SCALE", ""}}, std::nullopt, 1.0, "", ""},
        ScaleCase{"PELLORA_SCALE over everything",
                  {{"PELLORA_SCALE", "1.5"}, {"GDK_SCALE", "2"}},
                  kHighDpiResources,
                  1.5,
                  "PELLORA_SCALE",
                  ""},
        ScaleCase{"PELLORA_SCALE 1 turns a high-DPI desktop down",
                  {{"PELLORA_SCALE", "1"}, {"GDK_SCALE", "2"}},
                  kHighDpiResources,
                  1.0,
                  "PELLORA_SCALE",
                  ""},
        ScaleCase{"PELLORA_SCALE 2 with spaces",
                  {{"PELLORA_SCALE", " 2 "}},
                  std::nullopt,
                  2.0,
                  "PELLORA_SCALE",
                  ""},
        ScaleCase{"PELLORA_SCALE not a number falls through to GDK_SCALE",
                  {{"PELLORA_SCALE", "big"}, {"GDK_SCALE", "2"}},
                  std::nullopt,
                  2.0,
                  "GDK_SCALE",
                  "PELLORA_SCALE=\"big\""},
        ScaleCase{"PELLORA_SCALE with a unit",
                  {{"PELLORA_SCALE", "2x"}},
                  std::nullopt,
                  1.0,
                  "",
                  "PELLORA_SCALE=\"2x\""},
        ScaleCase{"PELLORA_SCALE too small",
                  {{"PELLORA_SCALE", "0.1"}},
                  std::nullopt,
                  1.0,
                  "",
                  "from 0.5 to 4"},
        ScaleCase{"PELLORA_SCALE not finite",
                  {{"PELLORA_SCALE", "inf"}},
                  std::nullopt,
                  1.0,
                  "",
                  "PELLORA_SCALE"},
        ScaleCase{"both bad: both said",
                  {{"PELLORA_SCALE", "-2"}, {"GDK_SCALE", "nine"}},
                  std::nullopt,
                  1.0,
                  "",
                  "PELLORA_SCALE=\"-2\" is not a number from 0.5 to 4, so it is ignored; "
                  "GDK_SCALE=\"nine\""}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) {
      // GoogleTest takes only letters, digits and underscores in these names, and `what` has
      // spaces and dots, so the index is used. A row added in the middle renumbers the ones after
      // it.
      return "Case" + std::to_string(info.index);
    });

// The result is the dpi as written, 120 and not a scale of 1.25, and a value that is no number
// gives nullopt just as a missing line does.
TEST(XftDpi, ReadsTheFirstXftDpiLineOnly) {
  EXPECT_EQ(xftDpi("Xft.dpi:\t120\nXft.dpi:\t192\n"), 120.0);
  EXPECT_EQ(xftDpi("Xft.dpi:\t110.5"), 110.5) << "the last line without its newline";
  EXPECT_EQ(xftDpi("Xft.dpi:\tlarge\n"), std::nullopt);
  EXPECT_EQ(xftDpi(""), std::nullopt);
}

}  // namespace
}  // namespace pellora
