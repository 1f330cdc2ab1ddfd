/*
 * Builds the request bodies that the service has to refuse. Most sync bodies start from one
 * well-formed body in which a single field is replaced or removed, so a refusal can be put down to
 * that field. The rest, and the ping bodies, are written out as raw text. Each comes with a short
 * label for failure messages.
 */
#include "bad_bodies.h"

#include <nlohmann/json.hpp>

namespace pellora::service::testing {

namespace {

using Json = nlohmann::ordered_json;

// Every field is present and well formed. A mistake here would get the derived bodies refused for
// the wrong reason and hide a check that no longer works.
Json goodSync(const std::string& key) {
  return {{"game", "pellora"},
          {"delta", 5},
          {"seq", 1},
          {"inv", Json::array({"fx-eid"})},
          {"seasons", {{"winter-2026", {{"pts", 3}, {"free", {0}}, {"prem", Json::array()}}}}},
          {"daily", {{"last", "2026-12-01"}, {"step", 1}, {"total", 1}}},
          {"join", false},
          {"player", key},
          {"device", "dev000000001"}};
}

// The pointer can reach into nested objects: "/seasons/winter-2026/pts" changes that one number
// and leaves the season's `free` and `prem` as they were.
BadBody with(const char* what, const std::string& key, const Json::json_pointer& at,
             const Json& value) {
  Json body = goodSync(key);
  body[at] = value;
  return {what, body.dump()};
}

// Removes top-level fields only, since `erase` takes a plain key and not a path.
BadBody without(const char* what, const std::string& key, const char* field) {
  Json body = goodSync(key);
  body.erase(field);
  return {what, body.dump()};
}

}  // namespace

std::vector<BadBody> badSyncBodies(const std::string& key) {
  using P = Json::json_pointer;
  // Several values sit just past a rule. The key ending in "i" has the right 20 characters, so
  // only the alphabet can refuse it, while the one ending in "hj" has 19 good ones. The `seq` of
  // 1.0 equals a whole number but is written as a float. The `seq` of 18'000'000'000'000'000'000
  // fits an unsigned 64-bit integer but not a signed one, so a careless conversion would turn it
  // negative.
  return {
      {"not JSON", "{\"game\":"},
      {"empty", ""},
      {"a list", "[1,2]"},
      {"a text", "\"sync\""},
      without("no player", key, "player"),
      without("no device", key, "device"),
      without("no delta", key, "delta"),
      without("no seq", key, "seq"),
      without("no game", key, "game"),
      with("player a number", key, P("/player"), 12),
      with("player in display form", key, P("/player"), "BRV-01234-56789-ABCDE-FGHJK"),
      with("player with a letter outside the alphabet", key, P("/player"),
           "bk_0123456789abcdefghji"),
      with("player of 19 characters", key, P("/player"), "bk_0123456789abcdefghj"),
      with("device too short", key, P("/device"), "dev1"),
      with("device with capitals", key, P("/device"), "DEV000000001"),
      with("device a number", key, P("/device"), 1),
      with("game empty", key, P("/game"), ""),
      with("game with a slash", key, P("/game"), "pel/lora"),
      with("delta a float", key, P("/delta"), 2.5),
      with("delta a text", key, P("/delta"), "5"),
      with("delta null", key, P("/delta"), nullptr),
      with("delta beyond the bound", key, P("/delta"), 5'000'000'000LL),
      with("seq 0", key, P("/seq"), 0),
      with("seq negative", key, P("/seq"), -3),
      with("seq a float", key, P("/seq"), 1.0),
      with("seq beyond 2^53", key, P("/seq"), 18'000'000'000'000'000'000ULL),
      with("join a text", key, P("/join"), "yes"),
      with("join a number", key, P("/join"), 1),
      with("inv an object", key, P("/inv"), Json::object()),
      with("inv holding a number", key, P("/inv"), Json::array({"fx-eid", 3})),
      with("seasons a list", key, P("/seasons"), Json::array()),
      with("season entry a number", key, P("/seasons/winter-2026"), 4),
      with("pts negative", key, P("/seasons/winter-2026/pts"), -1),
      with("pts a text", key, P("/seasons/winter-2026/pts"), "3"),
      with("free a number", key, P("/seasons/winter-2026/free"), 0),
      with("free holding a text", key, P("/seasons/winter-2026/free"), Json::array({"0"})),
      with("prem holding a float", key, P("/seasons/winter-2026/prem"), Json::array({1.5})),
      with("daily a list", key, P("/daily"), Json::array()),
      with("daily.last not a day key", key, P("/daily/last"), "tomorrow"),
      with("daily.last a number", key, P("/daily/last"), 20261201),
      with("daily.step 7", key, P("/daily/step"), 7),
      with("daily.total negative", key, P("/daily/total"), -2),
  };
}

std::vector<BadBody> badHelloBodies() {
  // The cases for `n` separate the number 1 from the text "1" and from true, which a lenient
  // reader might take as equal. The last three have an `n` of 0, so their fault lies in `g` or `p`
  // alone.
  return {
      {"not JSON", "hello"},
      {"empty", ""},
      {"a list", "[\"pellora\",\"windows\",1]"},
      {"no g", R"({"p":"windows","n":1})"},
      {"no p", R"({"g":"pellora","n":1})"},
      {"no n", R"({"g":"pellora","p":"windows"})"},
      {"n is 2", R"({"g":"pellora","p":"windows","n":2})"},
      {"n a text", R"({"g":"pellora","p":"windows","n":"1"})"},
      {"n true", R"({"g":"pellora","p":"windows","n":true})"},
      {"g a number", R"({"g":7,"p":"windows","n":0})"},
      {"p with a space", R"({"g":"pellora","p":"win dows","n":0})"},
      {"g too long", R"({"g":"pelloraaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","p":"windows","n":0})"},
  };
}

}  // namespace pellora::service::testing
