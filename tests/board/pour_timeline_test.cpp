#include "board/pour_timeline.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

// Progress at a time in seconds.
double at(double seconds) {
  return pourProgress(seconds);
}

TEST(PourTimeline, UnitsLeaveAndArriveOneAtATime) {
  struct Case {
    double p;
    int n;
    int moved;
  };
  const Case cases[] = {
      {0.0, 1, 0},   {0.449, 3, 0},     {0.45, 3, 0},  {0.699, 1, 0},
      {0.7, 1, 1},   {1.0, 1, 1},       {0.574, 2, 0}, {at(0.43125), 2, 1},
      {0.699, 2, 1}, {at(0.525), 2, 2}, {0.533, 3, 0}, {0.5334, 3, 1},
      {0.616, 3, 1}, {0.6167, 3, 2},    {0.7, 3, 3},   {0.9, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "p " << c.p << ", n " << c.n);
    EXPECT_EQ(unitsMoved(c.p, c.n), c.moved);
  }
}

TEST(PourTimeline, StreamRunsStrictlyBetween045And072) {
  struct Case {
    double p;
    bool shows;
  };
  const Case cases[] = {
      {0.3, false},  {0.45, false},       {0.4501, true},     {0.6, true},        {0.7199, true},
      {0.72, false}, {at(0.3374), false}, {at(0.3376), true}, {at(0.5399), true}, {at(0.54), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "p " << c.p);
    EXPECT_EQ(streamShows(c.p), c.shows);
  }
}

TEST(PourTimeline, TravelAndTiltShares) {
  struct Case {
    double p;
    double travel;
    double tilt;
  };
  const Case cases[] = {
      {0, 0, 0},   {0.125, 0.5, 0}, {0.25, 1, 0}, {0.3, 1, 0},   {0.375, 1, 0.5}, {0.45, 1, 1},
      {0.7, 1, 1}, {0.75, 1, 0.5},  {0.8, 1, 0},  {0.9, 0.5, 0}, {1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "p " << c.p);
    EXPECT_NEAR(travelShare(c.p), c.travel, 1e-9);
    EXPECT_NEAR(tiltShare(c.p), c.tilt, 1e-9);
  }
}

TEST(PourTimeline, TiltsAwayFromTheTargetsSide) {
  struct Case {
    const char* name;
    double sourceX, targetX;
    double angle;
  };
  const Case cases[] = {
      {"target to the right: counter-clockwise", 100, 300, -1.15},
      {"target to the left: clockwise", 300, 100, 1.15},
      {"same x counts as right", 200, 200, -1.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(tiltAngle(0.5, c.sourceX, c.targetX), c.angle, 1e-9);
    EXPECT_EQ(tiltAngle(0.2, c.sourceX, c.targetX), 0);
  }
}

TEST(PourTimeline, SourceFliesRightOfTheTargetFromEitherSide) {
  const double tw = 50, th = 180;
  const gfx::Point target{400, 500};
  for (const gfx::Point from : {gfx::Point{100, 500}, gfx::Point{700, 300}}) {
    SCOPED_TRACE(from.x);
    const SourcePose start = sourcePose(0, from, from.x, target, tw, th);
    EXPECT_NEAR(start.at.x, from.x, 1e-9);
    EXPECT_NEAR(start.at.y, from.y - 0.7 * tw, 1e-9);  // starts lifted
    const SourcePose over = sourcePose(0.5, from, from.x, target, tw, th);
    EXPECT_NEAR(over.at.x, target.x + 0.9 * tw, 1e-9);
    EXPECT_NEAR(over.at.y, target.y - 0.55 * th, 1e-9);
    const SourcePose back = sourcePose(1, from, from.x, target, tw, th);
    EXPECT_NEAR(back.at.x, from.x, 1e-9);
    EXPECT_NEAR(back.at.y, from.y - 0.7 * tw, 1e-9);  // ends lifted
    // Flies back only after 0.6 s.
    EXPECT_NEAR(sourcePose(at(0.6), from, from.x, target, tw, th).at.x, over.at.x, 1e-9);
    EXPECT_NE(sourcePose(at(0.61), from, from.x, target, tw, th).at.x, over.at.x);
  }
}

TEST(PourTimeline, TiltFollowsRestingPlacesNotAShake) {
  // A source shaken a little to the right of a target standing at the same x still tilts as if
  // the target were to its right.
  const SourcePose pose = sourcePose(0.5, {203, 500}, 200, {200, 500}, 50, 180);
  EXPECT_LT(pose.angle, 0);
}

TEST(PourTimeline, StreamStartsAtTheMouthSideAndEndsInTheTarget) {
  const double tw = 50, th = 180;
  const gfx::Point target{400, 500};
  const SourcePose leaning{{445, 401}, -1.15};
  const StreamLine left = streamLine(leaning, target, tw, th);
  EXPECT_NEAR(left.from.x, 445 - 5, 1e-9);
  EXPECT_NEAR(left.from.y, 401 - th + 15, 1e-9);
  EXPECT_NEAR(left.to.x, 400, 1e-9);
  EXPECT_NEAR(left.to.y, 500 - 36, 1e-9);
  EXPECT_NEAR(left.width, 11, 1e-9);
  const StreamLine right = streamLine({{445, 401}, 1.15}, target, tw, th);
  EXPECT_NEAR(right.from.x, 445 + 5, 1e-9);
}

}  // namespace
}  // namespace pellora
