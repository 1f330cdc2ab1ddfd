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
// --now       the local date and time at start-up, YYYY-MM-DDTHH:MM (default: the system's):
//             the day's season, daily gift, panels and daily level
// --click     X,Y: a click of the primary button there (logical pixels) once the --ms have
//             passed, then 1000 virtual milliseconds for what it opens to settle; clicks go in
//             the order given, so a card, a level or a panel can be opened before the frame
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_game.h"
#include "platform/store/key_value_store.h"
#include "platform/time/local_date.h"

namespace {

struct ShotArgs {
  pellora::Millis ms = 0;
  pellora::app::ScreenSize screen;
  std::vector<std::pair<std::string, std::string>> values;
  bool pictures = false;
  std::optional<std::chrono::system_clock::time_point> now;
  std::vector<pellora::Position> clicks;
  std::string out;
};

// How long a click's result is given to settle (cards and panels slide in within it).
constexpr pellora::Millis kClickSettle = 1000;

// "YYYY-MM-DDTHH:MM" as a local moment; none unless every field is a real date and time.
std::optional<std::chrono::system_clock::time_point> localMinute(std::string_view text) {
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
    return std::nullopt;
  const auto field = [text](std::size_t at, std::size_t length) -> std::optional<int> {
    int value = 0;
    for (char c : text.substr(at, length)) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  const auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const auto hour = field(11, 2), minute = field(14, 2);
  if (!year || !month || !day || !hour || !minute || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  const pellora::LocalDay wanted{*year, *month, *day};
  const auto moment = pellora::localMoment(wanted, *hour, *minute);
  // 2026-02-30 would roll over into March: not a real date.
  if (pellora::localDayOf(moment) != wanted) return std::nullopt;
  return moment;
}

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
    } else if (arg == "--now" && hasValue) {
      args.now = localMinute(argv[++i]);
      if (!args.now) return std::nullopt;
    } else if (arg == "--click" && hasValue) {
      const std::string_view at = argv[++i];
      const auto comma = at.find(',');
      if (comma == std::string_view::npos) return std::nullopt;
      const auto x = number(at.substr(0, comma)), y = number(at.substr(comma + 1));
      if (!x || !y) return std::nullopt;
      args.clicks.push_back({*x, *y});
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
        "[--pictures] [--now YYYY-MM-DDTHH:MM] [--click X,Y]... OUT.png\n",
        stderr);
    return 2;
  }
  pellora::MemoryStore store;
  for (const auto& [key, value] : args->values)
    store.set(key, value);
  pellora::app::HeadlessGame::Options options;
  options.screen = args->screen;
  options.store = &store;
  options.now = args->now;
  pellora::app::HeadlessGame game(std::move(options));
  if (args->pictures) game.loadPictures();
  game.advance(args->ms);
  for (const pellora::Position& at : args->clicks) {
    game.input(pellora::PointerDown{at.x, at.y, 0});
    game.input(pellora::PointerUp{at.x, at.y, 0});
    game.advance(kClickSettle);
    if (args->pictures) game.loadPictures();  // what the click brought up asked for more
  }
  if (!game.renderPng(args->out)) {
    std::fprintf(stderr, "pellora-shot: cannot write %s\n", args->out.c_str());
    return 1;
  }
  return 0;
}
