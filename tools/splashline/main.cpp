// pellora-splash-line: draws the splash's line with the game's own text engine and fonts, for
// the build to pack into the game.
//
//   pellora-splash-line RATIO OUT.png
//
// RATIO  device pixels per logical pixel (the build draws 1 and 2)
// The picture is transparent around the line; see app/splash/splash_line.h.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/splash/splash_line.h"
#include "assets/asset_store.h"
#include "gfx/text.h"

namespace pellora {
AssetTable embeddedFontTable();  // generated at build time by pellora-embed
}

int main(int argc, char** argv) {
  using namespace pellora;
  if (argc != 3) {
    std::fprintf(stderr, "usage: pellora-splash-line RATIO OUT.png\n");
    return 2;
  }
  char* end = nullptr;
  const double ratio = std::strtod(argv[1], &end);
  if (end == argv[1] || *end != '\0' || ratio <= 0 || ratio > 8) {
    std::fprintf(stderr, "pellora-splash-line: RATIO must be a number from 0 to 8\n");
    return 2;
  }
  const std::unique_ptr<gfx::TextEngine> text =
      gfx::TextEngine::create(AssetStore(embeddedFontTable()));
  // The line is the game's only in its own font: a fallback face would be another picture.
  if (!text->hasFredoka(app::splashFont().weight)) {
    std::fprintf(stderr, "pellora-splash-line: the Fredoka font did not load\n");
    return 1;
  }
  const gfx::Picture line = app::drawSplashLine(*text, ratio);
  if (line.empty() || cairo_surface_write_to_png(line.native(), argv[2]) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "pellora-splash-line: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
