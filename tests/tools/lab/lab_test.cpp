#include "lab.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace pellora::lab {
namespace {

TEST(Lab, LevelPrintsTheRecordInFieldOrder) {
  const Outcome out = run({"level", "sort", "1"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, R"({"n":1,"colors":4,"tubes":[[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]],)"
                     R"("solution":14,"moves":26,"goals":[{"kind":"sort","need":4,"have":0}],)"
                     R"("stars":[1000,1800,2400],"seed":152})");
  EXPECT_TRUE(out.err.empty());
}

TEST(Lab, DailySeedIsTheHash) {
  const Outcome out = run({"daily", "sort", "2024-03-09"});
  ASSERT_EQ(out.status, 0);
  const auto json = nlohmann::json::parse(out.out);
  EXPECT_EQ(json["seed"], 946746051);
  EXPECT_EQ(json["n"], 19);
}

TEST(Lab, SolveCountsVisits) {
  EXPECT_EQ(run({"solve", "[[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]]"}).out,
            R"({"solution":14,"nodes":17})");
  EXPECT_EQ(run({"solve", "[[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]]", "--budget", "0"}).out,
            R"({"solution":-1,"nodes":1})");
  EXPECT_EQ(run({"solve", "[]"}).out, R"({"solution":0,"nodes":0})");
}

TEST(Lab, GenSumsSolutions) {
  const Outcome out = run({"gen", "2"});
  ASSERT_EQ(out.status, 0);
  const auto json = nlohmann::ordered_json::parse(out.out);
  EXPECT_EQ(json["levels"], 6);
  EXPECT_TRUE(json["ms"].is_number());
  // Level 1 of the three looks solve in 14, 12 and 18; level 2 adds its own.
  EXPECT_GT(json["checksum"].get<int>(), 14 + 12 + 18);
  EXPECT_EQ(json.begin().key(), "levels");
}

TEST(Lab, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"level", "water", "1"},
      {"level", "sort", "0"},
      {"level", "sort", "-3"},
      {"level", "sort", "1.5"},
      {"level", "sort", "99999999999999"},
      {"level", "sort"},
      {"daily", "sort", "2023-02-29"},
      {"daily", "sort", "2024-3-9"},
      {"daily", "balls", "yesterday"},
      {"gen", "0"},
      {"gen", "x"},
      {"solve", "[[1,2],"},
      {"solve", "{\"a\":1}"},
      {"solve", "[[1,2,3,4,5]]"},
      {"solve", "[[1],[2],[3],[4],[5],[6],[7],[8],[9],[10],[11],[12],[13],[14],[15],[16],[17]]"},
      {"solve", "[[1,-2]]"},
      {"solve", "[[1,256]]"},
      {"solve", "[[1,2.5]]"},
      {"solve", "[[1,\"2\"]]"},
      {"solve", "[3]"},
      {"solve", "[[1]]", "--budget"},
      {"solve", "[[1]]", "--budget", "-1"},
      {"solve", "[[1]]", "[[2]]"},
      {"solve"},
  };
  for (const auto& args : cases) {
    const Outcome out = run(args);
    std::string joined;
    for (const auto& a : args)
      joined += a + " ";
    EXPECT_EQ(out.status, 2) << joined;
    EXPECT_TRUE(out.out.empty()) << joined;
    EXPECT_FALSE(out.err.empty()) << joined;
    EXPECT_EQ(out.err.find('\n'), std::string::npos) << joined;
  }
}

}  // namespace
}  // namespace pellora::lab
