// pellora-shot: renders one frame of the game without a window, on virtual time, to a PNG.
//
//   pellora-shot [--ms N] [--size WxH] [--ratio R] [--set KEY=VALUE]... OUT.png
//
// --ms        virtual milliseconds after start-up (default 0)
// --size      logical window size (default 1100x800)
// --ratio     device pixel ratio (default 1; the game caps it at 2)
// --set       a value in the (in-memory) store before start-up, e.g. pellora.debug=1
// --pictures  decode every picture the game asked for before rendering (a window does so
//             while it idles)
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_game.h"
#include "platform/store/key_value_store.h"

namespace {

struct ShotArgs {
  pellora::Millis ms = 0;
  pellora::app::ScreenSize screen;
  std::vector<std::pair<std::string, std::string>> values;
  bool pictures = false;
  std::string out;
};

std::optional<double> number(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<ShotArgs> parse(int argc, char** argv) {
  ShotArgs args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--pictures") {
      args.pictures = true;
    } else if (arg == "--ms" && hasValue) {
      const auto ms = number(argv[++i]);
      if (!ms || *ms < 0) return std::nullopt;
      args.ms = static_cast<pellora::Millis>(*ms);
    } else if (arg == "--size" && hasValue) {
      const std::string_view size = argv[++i];
      const auto x = size.find('x');
      if (x == std::string_view::npos) return std::nullopt;
      const auto w = number(size.substr(0, x)), h = number(size.substr(x + 1));
      if (!w || !h || *w < 1 || *h < 1 || *w > 8000 || *h > 8000) return std::nullopt;
      args.screen.width = *w;
      args.screen.height = *h;
    } else if (arg == "--ratio" && hasValue) {
      const auto ratio = number(argv[++i]);
      if (!ratio || *ratio <= 0 || *ratio > 8) return std::nullopt;
      args.screen.ratio = *ratio;
    } else if (arg == "--set" && hasValue) {
      const std::string_view pair = argv[++i];
      const auto eq = pair.find('=');
      if (eq == std::string_view::npos || eq == 0) return std::nullopt;
      args.values.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    } else if (!arg.starts_with("--") && args.out.empty()) {
      args.out = arg;
    } else {
      return std::nullopt;
    }
  }
  if (args.out.empty()) return std::nullopt;
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<ShotArgs> args = parse(argc, argv);
  if (!args) {
    std::fputs(
        "usage: pellora-shot [--ms N] [--size WxH] [--ratio R] [--set KEY=VALUE]... "
        "[--pictures] OUT.png\n",
        stderr);
    return 2;
  }
  pellora::MemoryStore store;
  for (const auto& [key, value] : args->values)
    store.set(key, value);
  pellora::app::HeadlessGame::Options options;
  options.screen = args->screen;
  options.store = &store;
  pellora::app::HeadlessGame game(std::move(options));
  if (args->pictures) game.loadPictures();
  game.advance(args->ms);
  if (!game.renderPng(args->out)) {
    std::fprintf(stderr, "pellora-shot: cannot write %s\n", args->out.c_str());
    return 1;
  }
  return 0;
}
