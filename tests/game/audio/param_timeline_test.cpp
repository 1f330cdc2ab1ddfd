/*
 * Checks the curve a ParamTimeline gives from a list of timed sets and exponential ramps. Table
 * rows of Step go through build() into a fresh timeline, and valueAt() is compared with results
 * worked out in closed form. The refusal tests check that a rejected event returns false and
 * leaves the curve as it was. The last test uses valueAt() as the reference for fill(), so when
 * both kinds of test fail, start with the valueAt() cases.
 */
#include "game/audio/param_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace pellora {
namespace {

struct Step {
  bool ramp;
  double value;
  double time;
};

// Adds the steps in the order given, without sorting, so that a case can hand over a later event
// first. The check inside is EXPECT rather than ASSERT because GoogleTest's fatal assertions only
// compile in functions returning void.
ParamTimeline build(double defaultValue, const std::vector<Step>& steps) {
  ParamTimeline p(defaultValue);
  for (const Step& s : steps) {
    const bool added = s.ramp ? p.exponentialRampToValueAtTime(s.value, s.time)
                              : p.setValueAtTime(s.value, s.time);
    EXPECT_TRUE(added);
  }
  return p;
}

struct ValueCase {
  std::string what;
  double defaultValue;
  std::vector<Step> steps;
  double time;
  double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.what;
}

class ParamTimelineValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ParamTimelineValue, FollowsSetsAndExponentialRamps) {
  const ValueCase& c = GetParam();
  const ParamTimeline p = build(c.defaultValue, c.steps);
  // The tolerance is relative, 6e-7 for an expected 600, with 1e-15 added so that a case expecting
  // 0 still has some room.
  EXPECT_NEAR(p.valueAt(c.time), c.expected, std::fabs(c.expected) * 1e-9 + 1e-15) << c.what;
}

// The tone envelope: 0.0001 at 1 s, up to 0.5 by 1.01 s, down to 0.0001 by 1.2 s.
const std::vector<Step> kEnvelope{{false, 0.0001, 1.0}, {true, 0.5, 1.01}, {true, 0.0001, 1.2}};

// Between two events a ramp gives start * (end / start) ^ (elapsed fraction). A quarter into the
// release is 1.01 + 0.19 / 4 = 1.0575 s, and the ratio is 0.0001 / 0.5 = 0.0002, hence 0.5 *
// 0.0002 ^ 0.25. In the out-of-order case the curve runs from 2 at 1 s to 8 at 2 s, so halfway it
// is sqrt(2 * 8) = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamTimelineValue,
    testing::Values(
        ValueCase{"default before any event", 440, {{false, 600, 1}}, 0.5, 440},
        ValueCase{"a set holds from its time", 440, {{false, 600, 1}}, 1.0, 600},
        ValueCase{"a set holds for ever", 440, {{false, 600, 1}}, 99, 600},
        ValueCase{"envelope before its start", 1, kEnvelope, 0.999, 1},
        ValueCase{"envelope floor at the start", 1, kEnvelope, 1.0, 0.0001},
        ValueCase{"attack halfway is the geometric mean", 1, kEnvelope, 1.005,
                  std::sqrt(0.0001 * 0.5)},
        ValueCase{"attack reaches the peak", 1, kEnvelope, 1.01, 0.5},
        ValueCase{"release halfway", 1, kEnvelope, 1.105, std::sqrt(0.5 * 0.0001)},
        ValueCase{"release a quarter in", 1, kEnvelope, 1.0575, 0.5 * std::pow(0.0002, 0.25)},
        ValueCase{"the last ramp's value holds", 1, kEnvelope, 1.5, 0.0001},
        ValueCase{"glide 583.44 -> 875.16 halfway",
                  440,
                  {{false, 583.44, 0}, {true, 875.16, 0.09}},
                  0.045,
                  std::sqrt(583.44 * 875.16)},
        ValueCase{
            "a ramp across zero holds the start value", 1, {{false, -1, 0}, {true, 2, 1}}, 0.9, -1},
        ValueCase{"and takes its own value at its end", 1, {{false, -1, 0}, {true, 2, 1}}, 1, 2},
        ValueCase{"a ramp from zero holds zero", 1, {{false, 0, 0}, {true, 2, 1}}, 0.5, 0},
        ValueCase{"a first ramp starts from the default at time 0", 1, {{true, 4, 2}}, 1, 2},
        ValueCase{"events added out of order are kept in time order",
                  1,
                  {{true, 8, 2}, {false, 2, 1}},
                  1.5,
                  4},
        ValueCase{
            "a later event at the same time goes after", 1, {{false, 3, 1}, {false, 5, 1}}, 1, 5}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ParamTimelineRefuses, EventsThatCouldNotBePlayed) {
  struct Refusal {
    std::string what;
    bool ramp;
    double value;
    double time;
  };
  const std::vector<Refusal> refusals{
      {"a ramp to zero", true, 0, 1},
      {"a negative time", false, 1, -0.5},
      {"a value that is not a number", false, NAN, 1},
      {"an infinite time", true, 2, INFINITY},
  };
  for (const Refusal& r : refusals) {
    // A new timeline for each row keeps one wrongly accepted event from spoiling the rows after
    // it; the default of 7 differs from every value in the table.
    ParamTimeline p(7);
    const bool added = r.ramp ? p.exponentialRampToValueAtTime(r.value, r.time)
                              : p.setValueAtTime(r.value, r.time);
    EXPECT_FALSE(added) << r.what;
    EXPECT_EQ(p.size(), 0) << r.what;
    EXPECT_EQ(p.valueAt(2), 7) << r.what;
  }
}

TEST(ParamTimelineRefuses, MoreEventsThanItHolds) {
  ParamTimeline p(0);
  for (int i = 0; i < ParamTimeline::kCapacity; ++i)
    EXPECT_TRUE(p.setValueAtTime(i, i));
  // The time lies between the events at 0 and 1, so if the event were stored despite the refusal,
  // the next check would read 99 instead of the 0 set at time 0.
  EXPECT_FALSE(p.setValueAtTime(99, 0.5));
  EXPECT_EQ(p.valueAt(0.5), 0);  // the refused event left no trace
}

// fill() steps exponential stretches by a constant ratio; it must agree with the exact value
// at every frame, whichever frame a buffer starts on and however the stretches fall in it.
TEST(ParamTimelineFill, MatchesTheExactValueAtEveryFrame) {
  constexpr double kRate = 48000;
  const ParamTimeline gain = build(1, kEnvelope);
  const ParamTimeline glide = build(440, {{false, 583.44, 1.0}, {true, 875.16, 1.09}});
  for (const ParamTimeline* p : {&gain, &glide}) {
    for (const int count : {1, 7, 128, 700}) {
      // Frames 47900 to 58899 run from just before 1 s to about 1.227 s, past the end of both
      // curves at 1.2 s and 1.09 s. The attack is 480 frames long, so the first 700-frame buffer
      // holds the default, the whole attack and the start of the release, while buffers of 1 start
      // on every frame.
      for (std::int64_t first = 47900; first < 47900 + 11000; first += count) {
        std::vector<float> out(static_cast<std::size_t>(count));
        p->fill(first, count, kRate, out.data());
        for (int k = 0; k < count; ++k) {
          const double exact = p->valueAt(static_cast<double>(first + k) / kRate);
          // Relative tolerance, which works because both curves stay above zero. Rounding to float
          // takes about 6e-8 of it; the rest is room for error that builds up over repeated
          // multiplication.
          ASSERT_NEAR(out[static_cast<std::size_t>(k)], exact, exact * 2e-6)
              << "frame " << first + k << " in buffers of " << count;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pellora
