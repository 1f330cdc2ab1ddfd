// The text stack is loaded when the first text engine is made: the libraries the game was
// built with load whole, and a missing library or function is a clear error, not a crash.
#include "gfx/text_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pellora::gfx;

constexpr const char* kMissing = "libpellora-no-such-library.so.0";

TEST(TextLibraries, TheBuiltLibrariesLoadWholeAndWork) {
  const TextLibraries libraries = loadTextLibraries(builtTextLibraries());
  ASSERT_NE(libraries.api(), nullptr) << libraries.error;
  EXPECT_EQ(libraries.error, "");
  const TextApi& api = *libraries.api();
  EXPECT_TRUE(api.g_utf8_validate("K\xc3\xa4se", -1, nullptr));
  EXPECT_FALSE(api.g_utf8_validate("\xff", 1, nullptr));
  PangoFontDescription* description = api.pango_font_description_new();
  ASSERT_NE(description, nullptr);
  api.pango_font_description_free(description);
  // The process's own copy is the same libraries, loaded once.
  EXPECT_EQ(&textLibraries(), &textLibraries());
  EXPECT_NE(textLibraries().api(), nullptr);
}

TEST(TextLibraries, AMissingLibraryIsAnErrorThatNamesIt) {
  struct Case {
    const char* name;
    std::string TextLibraryNames::*slot;
  };
  const Case cases[] = {{"glib", &TextLibraryNames::glib},
                        {"gobject", &TextLibraryNames::gobject},
                        {"pango", &TextLibraryNames::pango},
                        {"pangoft2", &TextLibraryNames::pangoft2},
                        {"pangocairo", &TextLibraryNames::pangocairo}};
  for (const Case& c : cases) {
    TextLibraryNames names = builtTextLibraries();
    names.*c.slot = kMissing;
    const TextLibraries libraries = loadTextLibraries(names);
    EXPECT_EQ(libraries.api(), nullptr) << c.name;
    EXPECT_EQ(libraries.error.rfind("the text library could not be loaded: ", 0), 0u)
        << c.name << ": " << libraries.error;
    EXPECT_NE(libraries.error.find(kMissing), std::string::npos)
        << c.name << ": " << libraries.error;
  }
}

TEST(TextLibraries, ALibraryWithoutAFunctionIsAnErrorThatNamesTheFunction) {
  // GLib in Pango's place: it loads, but has none of Pango's functions.
  TextLibraryNames names = builtTextLibraries();
  names.pango = names.glib;
  const TextLibraries libraries = loadTextLibraries(names);
  EXPECT_EQ(libraries.api(), nullptr);
  EXPECT_NE(libraries.error.find("pango_attr_foreground_alpha_new"), std::string::npos)
      << libraries.error;
}

}  // namespace
