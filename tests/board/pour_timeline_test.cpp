/*
 * Checks the timing and geometry of one pour, all of it derived from a progress p between 0 and 1.
 * Seconds become p, and p decides how far the source has travelled, how much it tilts, how many
 * units have moved and whether the stream shows. Those shares then give the pose of the source,
 * its turned mouth and the line of the stream. The functions keep no state between calls, so any
 * moment can be checked on its own.
 */
#include "board/pour_timeline.h"

#include <gtest/gtest.h>

#include <numbers>

namespace pellora {
namespace {

// Progress at a time in seconds.
double at(double seconds) {
  // A full pour takes 0.75 s, so 0.3375 s is p 0.45 and 0.54 s is p 0.72.
  return pourProgress(seconds);
}

TEST(PourTimeline, UnitsLeaveAndArriveOneAtATime) {
  struct Case {
    double p;
    int n;
    int moved;
  };
  // Unit k of n has moved once p reaches 0.45 + 0.25 * k / n. For two units that is 0.575 and 0.7;
  // for three it is 0.5333, 0.6167 and 0.7. The last unit therefore lands at 0.7 whatever the
  // count.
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
  // Both ends are excluded. The stream outlasts the last unit, which moves at 0.7, by a short
  // moment.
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
  // The source arrives at 0.25, tilts from 0.3 to 0.45, holds until 0.7, is upright again at 0.8
  // and only then travels back. Tilting thus happens only while it stands over the target.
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

TEST(PourTimeline, TiltLeansTheMouthTowardTheTarget) {
  struct Case {
    const char* name;
    double pourX, targetX;
    double angle;
  };
  const Case cases[] = {
      {"target to the left: counter-clockwise", 445, 400, -1.15},
      {"same x counts as left", 200, 200, -1.15},
      {"target to the right: clockwise", 100, 300, 1.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(tiltAngle(0.5, c.pourX, c.targetX), c.angle, 1e-9);
    // At 0.2 the tube is still travelling, so its tilt share is 0 and the side no longer matters.
    EXPECT_EQ(tiltAngle(0.2, c.pourX, c.targetX), 0);
  }
}

TEST(PourTimeline, SourceFliesRightOfTheTargetFromEitherSide) {
  const double tw = 50, th = 180;
  const gfx::Point target{400, 500};
  // One source starts left of the target and the other right of it and higher, yet both must reach
  // the same pouring place.
  for (const gfx::Point from : {gfx::Point{100, 500}, gfx::Point{700, 300}}) {
    SCOPED_TRACE(from.x);
    const SourcePose start = sourcePose(0, from, target, tw, th);
    EXPECT_NEAR(start.at.x, from.x, 1e-9);
    EXPECT_NEAR(start.at.y, from.y - 0.7 * tw, 1e-9);  // starts lifted
    const SourcePose over = sourcePose(0.5, from, target, tw, th);
    EXPECT_NEAR(over.at.x, target.x + 0.9 * tw, 1e-9);
    EXPECT_NEAR(over.at.y, target.y - 0.55 * th, 1e-9);
    const SourcePose back = sourcePose(1, from, target, tw, th);
    EXPECT_NEAR(back.at.x, from.x, 1e-9);
    EXPECT_NEAR(back.at.y, from.y - 0.7 * tw, 1e-9);  // ends lifted
    // Flies back only after 0.6 s.
    EXPECT_NEAR(sourcePose(at(0.6), from, target, tw, th).at.x, over.at.x, 1e-9);
    EXPECT_NE(sourcePose(at(0.61), from, target, tw, th).at.x, over.at.x);
  }
}

// The source always pours from the target's right, so its mouth always leans left, toward the
// target, whichever side it came from; the stream runs from that turned mouth to the target's
// mouth. Resting places: the target at (400, 500); tubes 50 by 180.
TEST(PourTimeline, APourLeansTowardItsTargetFromEitherSide) {
  struct Case {
    const char* name;
    gfx::Point from;  // the source's resting place
    double seconds;
    double angle;
    gfx::Point mouth;  // where the stream starts
  };
  // At 0.375 s p is 0.5 with full tilt, and at 0.5625 s it is 0.75 with half. The source stands at
  // 400 + 0.9 * 50 = 445 and 500 - 0.55 * 180 = 401. Turning its 180 height by -1.15 puts the
  // mouth at 445 - 180 * sin 1.15 = 280.70 and 401 - 180 * cos 1.15 = 327.47.
  const Case cases[] = {
      {"from the left, full tilt", {100, 500}, 0.375, -1.15, {280.70249, 327.47226}},
      {"from the right, full tilt", {700, 500}, 0.375, -1.15, {280.70249, 327.47226}},
      {"from the right, shaken, full tilt", {403, 300}, 0.375, -1.15, {280.70249, 327.47226}},
      {"from the left, easing back", {100, 500}, 0.5625, -0.575, {347.10974, 249.94539}},
      {"from the right, easing back", {700, 300}, 0.5625, -0.575, {347.10974, 249.94539}},
  };
  const gfx::Point target{400, 500};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SourcePose pose = sourcePose(at(c.seconds), c.from, target, 50, 180);
    EXPECT_NEAR(pose.at.x, 445, 1e-9);
    EXPECT_NEAR(pose.at.y, 401, 1e-9);
    EXPECT_NEAR(pose.angle, c.angle, 1e-9);
    EXPECT_LT(mouthOf(pose, 180).x, pose.at.x);  // the mouth is on the target's side
    const StreamLine line = streamLine(pose, target, 50, 180);
    EXPECT_NEAR(line.from.x, c.mouth.x, 1e-4);
    EXPECT_NEAR(line.from.y, c.mouth.y, 1e-4);
    EXPECT_NEAR(line.to.x, 400, 1e-9);  // the target's mouth
    EXPECT_NEAR(line.to.y, 500 - 180, 1e-9);
    EXPECT_NEAR(line.width, 11, 1e-9);
  }
}

TEST(PourTimeline, TheMouthTurnsWithTheTube) {
  struct Case {
    double angle;
    gfx::Point mouth;
  };
  // The tube turns about its bottom at (100, 200), so the mouth stays 180 away from it. A positive
  // angle is clockwise on screen: a quarter turn moves the mouth from straight above to (280,
  // 200).
  for (const Case& c :
       {Case{0, {100, 20}}, Case{std::numbers::pi / 2, {280, 200}},
        Case{-std::numbers::pi / 2, {-80, 200}}, Case{std::numbers::pi, {100, 380}}}) {
    const gfx::Point m = mouthOf({{100, 200}, c.angle}, 180);
    EXPECT_NEAR(m.x, c.mouth.x, 1e-9) << c.angle;
    EXPECT_NEAR(m.y, c.mouth.y, 1e-9) << c.angle;
  }
}

}  // namespace
}  // namespace pellora
