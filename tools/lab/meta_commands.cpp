/*
 * Three commands share one path: parseArgs settles the day and the seasons file together, and a
 * non-empty error ends the command with status 2 before any JSON is built. What the meta layer
 * then returns is copied into ordered JSON, whose keys print in the order they are first set, so
 * moving an assignment changes the output. No state is kept between calls.
 */
#include "meta_commands.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "meta/calendar.h"
#include "meta/catalogue.h"
#include "meta/seasons_file.h"
#include "meta/track.h"
#include "quoted.h"

namespace pellora::lab {
namespace {

using nlohmann::ordered_json;

constexpr std::uintmax_t kLargestFile = 16 * 1024 * 1024;

struct MetaArgs {
  std::optional<std::string> day;  // the one positional argument, when the command takes one
  meta::SeasonsFile file;
  std::string error;  // set when the arguments are bad
};

Outcome fail(std::string message) {
  return Outcome{2, {}, std::move(message)};
}

std::optional<std::string> readFile(const std::string& path) {
  std::error_code ec;
  // file_size reports failure as the largest uintmax_t, so a failed query is refused by the size
  // test as well as by ec. A file of exactly 16 MiB still passes. An empty one yields an empty
  // string, not nullopt, since inserting nothing marks text as failed but leaves in good.
  if (!std::filesystem::is_regular_file(path, ec) ||
      std::filesystem::file_size(path, ec) > kLargestFile || ec)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return std::nullopt;
  return text.str();
}

// `usage` names the command's form for error lines.
MetaArgs parseArgs(const std::vector<std::string>& args, bool takesDay, const std::string& usage) {
  MetaArgs out;
  std::optional<std::string> filePath;
  // args[0] is the command's name. The day and the option may come in either order: "--file F
  // 2026-03-01" and "2026-03-01 --file F" give the same result.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--file") {
      if (i + 1 >= args.size() || filePath) {
        out.error = "usage: " + usage;
        return out;
      }
      filePath = args[++i];
    } else if (takesDay && !out.day) {
      out.day = args[i];
    } else {
      out.error = "usage: " + usage;
      return out;
    }
  }
  if (takesDay && !out.day) {
    out.error = "usage: " + usage;
    return out;
  }
  // The commands dereference localNoon(*a.day) without a test, so a date it cannot convert has to
  // be turned away here.
  if (out.day && !meta::localNoon(*out.day)) {
    out.error = "not a calendar date in the form YYYY-MM-DD: " + quoteArgument(*out.day);
    return out;
  }
  // A file given with --file replaces the built-in seasons as a whole; the two are not merged.
  out.file = meta::builtinSeasonsFile();
  if (filePath) {
    const auto text = readFile(*filePath);
    if (!text) {
      out.error = "cannot read the seasons file " + quoteArgument(*filePath);
      return out;
    }
    auto file = meta::parseSeasonsFile(*text);
    if (!file) {
      out.error = "not a valid seasons file: " + quoteArgument(*filePath);
      return out;
    }
    out.file = std::move(*file);
  }
  return out;
}

// Writes one key only: for an item reward the gems are not shown.
ordered_json rewardJson(const meta::Reward& reward) {
  ordered_json out;
  if (reward.isItem())
    out["item"] = reward.item;
  else
    out["gems"] = reward.gems;
  return out;
}

ordered_json paletteJson(const meta::Palette& p) {
  return ordered_json{{"base", p.base},
                      {"deep", p.deep},
                      {"light", p.light},
                      {"accent", p.accent},
                      {"glow", p.glow}};
}

// By default dump throws on a string that is not valid UTF-8; replace writes U+FFFD for the bad
// bytes, so the command still prints its line.
constexpr auto kReplace = ordered_json::error_handler_t::replace;

}  // namespace

Outcome seasonCommand(const std::vector<std::string>& args) {
  const MetaArgs a = parseArgs(args, true, "pellora-lab season YYYY-MM-DD [--file F]");
  if (!a.error.empty()) return fail(a.error);
  const meta::TimePoint noon = *meta::localNoon(*a.day);
  ordered_json out;
  // Set to null first, so the key is printed even on a day without a season and stays ahead of
  // "next".
  out["season"] = nullptr;
  if (const auto s = meta::currentSeason(a.file, noon))
    out["season"] = ordered_json{
        {"id", s->id},   {"name", s->name}, {"key", s->key},          {"start", s->start},
        {"end", s->end}, {"days", s->days}, {"daysLeft", s->daysLeft}};
  out["next"] = nullptr;
  if (const auto next = meta::nextEvent(a.file, noon))
    out["next"] = ordered_json{{"id", next->season.id}, {"inDays", next->inDays}};
  return Outcome{0, out.dump(-1, ' ', false, kReplace), {}};
}

Outcome trackCommand(const std::vector<std::string>& args) {
  const MetaArgs a = parseArgs(args, true, "pellora-lab track YYYY-MM-DD [--file F]");
  if (!a.error.empty()) return fail(a.error);
  const auto season = meta::currentSeason(a.file, *meta::localNoon(*a.day));
  ordered_json out;
  out["season"] = season ? ordered_json(season->id) : ordered_json(nullptr);
  out["tiers"] = ordered_json::array();
  for (const meta::RewardTier& tier : meta::buildTrack(season, meta::gameSlots())) {
    ordered_json t;
    t["pts"] = tier.pts;
    t["free"] = rewardJson(tier.free);
    // A tier without a premium reward has no such key at all, unlike "season" above, which becomes
    // null.
    if (tier.premium) t["premium"] = rewardJson(*tier.premium);
    out["tiers"].push_back(std::move(t));
  }
  return Outcome{0, out.dump(-1, ' ', false, kReplace), {}};
}

Outcome catalogueCommand(const std::vector<std::string>& args) {
  const MetaArgs a = parseArgs(args, false, "pellora-lab catalogue [--file F]");
  if (!a.error.empty()) return fail(a.error);
  ordered_json out = ordered_json::array();
  for (const meta::CatalogueItem& item : meta::buildCatalogue(meta::gameSlots(), a.file.seasons)) {
    ordered_json i;
    i["id"] = item.id;
    i["slot"] = item.slot;
    i["name"] = item.name;
    i["palette"] = paletteJson(item.palette);
    i["motif"] = item.motif;
    i["style"] = item.style;
    if (item.season) i["season"] = *item.season;
    if (item.gems) i["gems"] = *item.gems;
    if (item.note) i["note"] = *item.note;
    out.push_back(std::move(i));
  }
  return Outcome{0, out.dump(-1, ' ', false, kReplace), {}};
}

}  // namespace pellora::lab
