/*
 * Turns a command line, already split into words, into an Outcome. run picks the handler by the
 * first word and hands it the whole list, so operands start at index 1. The handlers defined here
 * check their arguments before doing any work, then return 0 with JSON text, or go through fail
 * for 2 with a message. levelJson serves level, daily and gen alike, so the digest gen computes
 * covers the same text the other two return.
 */
#include "lab.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "config/game_config.h"
#include "core/daily_level.h"
#include "core/day_key.h"
#include "core/level_generator.h"
#include "core/solver.h"
#include "meta_commands.h"
#include "platform/time/local_date.h"
#include "quoted.h"
#include "verify_command.h"

namespace pellora::lab {
namespace {

using nlohmann::ordered_json;

constexpr std::string_view kUsage =
    "usage: pellora-lab level LOOK N | daily LOOK YYYY-MM-DD | gen N | solve TUBES [--budget B]"
    " | season YYYY-MM-DD [--file F] | track YYYY-MM-DD [--file F] | catalogue [--file F] | today"
    " | verify FILE SIGNATURE PUBKEY [--version V]";
constexpr int kMaxTubes = 16;
// The most counted visits a search may be given: the search keeps every state it visits, and
// this many take about two seconds and 100 MB (ten million took 12 s and 600 MB; the game's
// own budget is 150000).
constexpr long long kMaxBudget = 2'000'000;
// Taken from the Colour type itself, so a value that passes this limit survives the cast in
// parseTubes unchanged.
constexpr int kMaxColour = std::numeric_limits<Colour>::max();

Outcome fail(std::string message) {
  return Outcome{2, {}, std::move(message)};
}

// The whole text must be the number: "12x" stops at x and gives nothing, as do an empty text, a
// leading space and a value too large for long long. A minus sign is accepted, so callers check
// the range themselves.
std::optional<long long> parseWhole(std::string_view text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A level number: a whole number from 1 up.
std::optional<int> parseNumber(std::string_view text) {
  const auto value = parseWhole(text);
  // The upper bound, 69273666 with a 32-bit int, keeps the number times 31 within int.
  if (!value || *value < 1 || *value > std::numeric_limits<int>::max() / 31) return std::nullopt;
  return static_cast<int>(*value);
}

// Callers must test for null before using the look; level and daily answer it with lookError.
const Look* lookOrNull(std::string_view id) {
  return findLook(id);
}

std::string lookError(std::string_view id) {
  return "unknown look " + quoteArgument(id) + ": use sort, balls or potion";
}

Outcome levelCommand(const std::vector<std::string>& args) {
  if (args.size() != 3) return fail(std::string(kUsage));
  const Look* look = lookOrNull(args[1]);
  if (!look) return fail(lookError(args[1]));
  const auto n = parseNumber(args[2]);
  if (!n)
    return fail("level number must be a whole number of 1 or more: " + quoteArgument(args[2]));
  return Outcome{0, levelJson(makeLevel(*n, look->audience, look->seed)), {}};
}

Outcome dailyCommand(const std::vector<std::string>& args) {
  if (args.size() != 3) return fail(std::string(kUsage));
  const Look* look = lookOrNull(args[1]);
  if (!look) return fail(lookError(args[1]));
  // The parsed date is only a check; dailyLevel gets the text itself.
  if (!parseDayKey(args[2]))
    return fail("not a calendar date in the form YYYY-MM-DD: " + quoteArgument(args[2]));
  return Outcome{0, levelJson(dailyLevel(args[2], gameConfig().game, look->audience)), {}};
}

// Today's local date as the game reads it (the daily level, the streak, the daily gift).
Outcome todayCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return fail(std::string(kUsage));
  ordered_json out;
  out["day"] = localDayKey();
  return Outcome{0, out.dump(), {}};
}

// FNV-1a over text, continuing from `hash`.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
  for (const char c : text) {
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed, and
    // the hash would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// Makes levels 1 to n for every configured look, so n = 5 with three looks would count 15.
Outcome genCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return fail(std::string(kUsage));
  const auto n = parseNumber(args[1]);
  if (!n) return fail("level count must be a whole number of 1 or more: " + quoteArgument(args[1]));
  std::int64_t checksum = 0;
  std::int64_t count = 0;
  // Every field of every level, in order, as the level command prints them: two builds (say
  // Linux and Windows) make the same levels exactly when their digests agree. Only making the
  // levels is timed.
  std::uint64_t digest = 0xcbf29ce484222325ULL;
  std::chrono::steady_clock::duration elapsed{};
  for (const Look& look : gameConfig().variants) {
    for (int number = 1; number <= *n; ++number, ++count) {
      const auto started = std::chrono::steady_clock::now();
      const Level level = makeLevel(number, look.audience, look.seed);
      elapsed += std::chrono::steady_clock::now() - started;
      checksum += level.solution;
      // The previous digest is the starting hash, so the order of looks and levels matters as well
      // as their content.
      digest = fnv1a(levelJson(level) + '\n', digest);
    }
  }
  // Sixteen padded hex digits and the terminating null. The digest goes out as text because many
  // JSON readers lose precision in numbers above 2^53.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  ordered_json out;
  out["levels"] = count;
  out["checksum"] = checksum;
  out["digest"] = hex;
  out["ms"] = std::chrono::duration<double, std::milli>(elapsed).count();
  return Outcome{0, out.dump(), {}};
}

// A tube state from JSON: a list of at most 16 lists of at most 4 colours in 0..255.
std::optional<TubeState> parseTubes(std::string_view text, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test turns into an error message.
  const ordered_json doc = ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    error = "tubes must be a JSON list of lists, for example [[1,3,1,2],[2,3,0,0],[],[]]";
    return std::nullopt;
  }
  if (doc.size() > kMaxTubes) {
    error = "at most " + std::to_string(kMaxTubes) + " tubes, got " + std::to_string(doc.size());
    return std::nullopt;
  }
  TubeState tubes;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const ordered_json& units = doc[i];
    const std::string where = "tube " + std::to_string(i);
    if (!units.is_array()) {
      error = where + " is not a list of colours";
      return std::nullopt;
    }
    if (units.size() > static_cast<std::size_t>(kTubeCapacity)) {
      error = where + " holds " + std::to_string(units.size()) + " units; a tube holds at most 4";
      return std::nullopt;
    }
    Tube tube;
    for (const ordered_json& unit : units) {
      if (!unit.is_number_integer()) {
        error = where + " has a unit that is not a whole number";
        return std::nullopt;
      }
      const auto colour = unit.get<long long>();
      // The range is checked while the value is still wide; with 255 as the largest colour,
      // casting 256 first would turn it into 0.
      if (colour < 0 || colour > kMaxColour) {
        error = where + " has colour " + std::to_string(colour) + "; colours are 0 to " +
                std::to_string(kMaxColour);
        return std::nullopt;
      }
      // The size check above keeps this within the tube's capacity. A 0 is pushed as a unit like
      // any other colour; an empty tube is written [].
      tube.push(static_cast<Colour>(colour));
    }
    tubes.push_back(tube);
  }
  return tubes;
}

// The budget may stand before or after the tubes, and the last one given wins. Any other word
// starting with dashes is taken as the tubes text and fails in parseTubes.
Outcome solveCommand(const std::vector<std::string>& args) {
  std::optional<std::string> tubesText;
  int budget = kSolverBudget;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--budget") {
      if (i + 1 >= args.size()) return fail("--budget needs a whole number");
      // Stepping i here consumes the value, so the loop does not take it for the tubes, and the
      // messages below quote the value instead of the flag.
      const auto b = parseWhole(args[++i]);
      if (!b || *b < 0)
        return fail("--budget must be a whole number of 0 or more: " + quoteArgument(args[i]));
      if (*b > kMaxBudget)
        return fail("--budget is at most " + std::to_string(kMaxBudget) + ": " +
                    quoteArgument(args[i]));
      budget = static_cast<int>(*b);
    } else if (!tubesText) {
      tubesText = args[i];
    } else {
      return fail(std::string(kUsage));
    }
  }
  if (!tubesText) return fail(std::string(kUsage));
  std::string error;
  const auto tubes = parseTubes(*tubesText, error);
  if (!tubes) return fail(error);
  const SolveResult result = solve(*tubes, budget);
  ordered_json out;
  out["solution"] = result.solution;
  out["nodes"] = result.nodes;
  return Outcome{0, out.dump(), {}};
}

}  // namespace

// Keys come out in the order they are added. gen hashes this text, so renaming, adding or
// reordering a key changes its digests even when the levels are the same.
std::string levelJson(const Level& level) {
  ordered_json tubes = ordered_json::array();
  for (const Tube& tube : level.tubes) {
    ordered_json units = ordered_json::array();
    for (Colour c : tube)
      units.push_back(static_cast<int>(c));
    tubes.push_back(std::move(units));
  }
  ordered_json goals = ordered_json::array();
  for (const Goal& goal : level.goals)
    goals.push_back(ordered_json{{"kind", goal.kind}, {"need", goal.need}, {"have", goal.have}});

  ordered_json out;
  out["n"] = level.n;
  out["colors"] = level.colors;
  out["tubes"] = std::move(tubes);
  out["solution"] = level.solution;
  out["moves"] = level.moves;
  out["goals"] = std::move(goals);
  out["stars"] = level.stars;
  out["seed"] = level.seed;
  return out.dump();
}

Outcome run(const std::vector<std::string>& args) {
  // Must come before args[0] is read, which an empty list does not have.
  if (args.empty()) return fail(std::string(kUsage));
  const std::string& command = args[0];
  if (command == "level") return levelCommand(args);
  if (command == "daily") return dailyCommand(args);
  if (command == "gen") return genCommand(args);
  if (command == "solve") return solveCommand(args);
  if (command == "season") return seasonCommand(args);
  if (command == "track") return trackCommand(args);
  if (command == "catalogue") return catalogueCommand(args);
  if (command == "today") return todayCommand(args);
  if (command == "verify") return verifyCommand(args);
  return fail("unknown command " + quoteArgument(command) + "; " + std::string(kUsage));
}

}  // namespace pellora::lab
